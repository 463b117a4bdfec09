// Feeds a keyboard or mouse event of the video backend to the input driver.
#pragma once
struct VideoEvent;
class PlatformRuntime;

// Returns true when the event was an input event and has been handled.
bool feedInputEvent(PlatformRuntime& platform, const VideoEvent& e);
