// Feeds a window event to the input driver while the display is windowed (or absent).
#pragma once
union SDL_Event;
class PlatformRuntime;

// Returns true when the event was an input event and has been handled.
bool feedInputEvent(PlatformRuntime& platform, const SDL_Event& e);
