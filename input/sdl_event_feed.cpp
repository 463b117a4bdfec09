// Window keyboard and mouse events into the input devices (placeholder until input is built).
#include "platform/input_events.h"

bool feedInputEvent(PlatformRuntime&, const SDL_Event&) { return false; }
