// The SDL side of acquired (full-screen) mode: keyboard grab, relative mouse, cursor visibility.
#pragma once
#include <cstdint>

struct SDL_Window;

// Grabs (or lets go of) the keyboard for the window, so that system shortcuts reach the program.
// Returns false when there is no window to read keys from. The grab itself is best effort: some video
// drivers cannot grab, and SDL still delivers the focused window's keys.
bool grabKeyboard(SDL_Window* window, bool on);

// Switches SDL's relative mouse mode (pointer hidden and confined, motion reported as deltas). Returns
// false when there is no window. Where the video driver has no relative mode the motion deltas of
// ordinary mouse events still arrive, so the mouse stays usable.
bool grabMouse(SDL_Window* window, bool on);

// Bit n-1 set while mouse button n (1 left, 2 right, 3 middle) is held.
uint32_t mouseButtonsHeld();

// The system cursor: hidden in acquired mode; otherwise what ShowPointer/HidePointer last asked for.
void showSystemCursor(bool visible);

// Milliseconds of the run-time's clock (wraps at 2^32).
uint32_t inputClock();
