// Making and closing the input driver, and what the driver sees of the platform.
#include <SDL.h>

#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/platform_runtime.h"

namespace {

// The display as the input devices see it.
class PlatformInputHost final : public InputHost {
 public:
  explicit PlatformInputHost(PlatformRuntime& p) : p_(p) {}
  SDL_Window* window() const override { return p_.window; }
  bool displaySize(int& width, int& height) const override {
    const Graphics* g = p_.graphics;
    if (!g || !g->frontBuffer) return false;
    width = g->frontBuffer->width();
    height = g->frontBuffer->height();
    return width > 0 && height > 0;
  }
  void moveSystemMouse(int x, int y) override { p_.moveMouse(x, y); }
  bool pointerVisible() const override { return p_.pointerVisible; }

 private:
  PlatformRuntime& p_;
};

PlatformInputHost* inputHost = nullptr;

}  // namespace

InputDriver* PlatformRuntime::openInput() {
  if (input) return nullptr;
  // Keyboard and mouse data arrive as SDL events: without the event system there is no input at all.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    endWithMessage("Create DirectInput failed");
    return nullptr;
  }
  inputHost = new PlatformInputHost(*this);
  input = new InputDriver(inputHost);
  if (platformState.graphicsMode == kFullScreen) input->acquireAll();
  return input;
}

void PlatformRuntime::closeInput(InputDriver* d) {
  if (!d || d != input) return;
  if (platformState.graphicsMode == kFullScreen) d->unacquireAll();
  delete d;
  input = nullptr;
  delete inputHost;
  inputHost = nullptr;
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
