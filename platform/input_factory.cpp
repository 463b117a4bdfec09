// Making and closing the input driver.
#include <SDL2/SDL.h>

#include "input/input_driver.h"
#include "platform/platform_runtime.h"

InputDriver* PlatformRuntime::openInput() {
  if (input) return nullptr;
  // Keyboard and mouse data arrive as SDL events: without the event system there is no input at all.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    endWithMessage("Create DirectInput failed");
    return nullptr;
  }
  input = new InputDriver(this);
  if (platformState.graphicsMode == kFullScreen) input->acquireAll();
  return input;
}

void PlatformRuntime::closeInput(InputDriver* d) {
  if (!d || d != input) return;
  if (platformState.graphicsMode == kFullScreen) d->unacquireAll();
  delete d;
  input = nullptr;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
