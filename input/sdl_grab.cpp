// Acquired mode through SDL: keyboard grab, relative mouse mode and the cursor.
#include "input/sdl_grab.h"

#include <SDL.h>

bool grabKeyboard(SDL_Window* window, bool on) {
  if (!window) return false;
  SDL_SetWindowKeyboardGrab(window, on ? SDL_TRUE : SDL_FALSE);
  return true;
}

bool grabMouse(SDL_Window* window, bool on) {
  if (on && !window) return false;
  // Relative mode is switched only when it differs from the current state.
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != on) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  // Turning relative mode off still happens with a null window, but false is returned.
  return window != nullptr;
}

uint32_t mouseButtonsHeld() {
  uint32_t state = SDL_GetMouseState(nullptr, nullptr);
  uint32_t bits = 0;
  // SDL numbers middle as 2 and right as 3, so the bits are remapped to left 1, right 2, middle 4.
  if (state & SDL_BUTTON(SDL_BUTTON_LEFT)) bits |= 1;
  if (state & SDL_BUTTON(SDL_BUTTON_RIGHT)) bits |= 2;
  if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) bits |= 4;
  return bits;
}

void showSystemCursor(bool visible) {
  // The cursor is touched only once SDL's video subsystem is initialised.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t inputClock() { return SDL_GetTicks(); }
