// Making and closing the input driver, and what the driver sees of the platform: the display's size
// from the open Graphics, everything of the window system from the video backend.
#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/platform_runtime.h"
#include "platform/video_backend.h"

namespace {

// Gives the InputDriver its view of the platform: the display size comes from the open Graphics'
// front buffer, and every window-system call is forwarded to the run's video backend. It holds a
// reference to the runtime, so it must not outlive it.
class PlatformInputHost final : public InputHost {
 public:
  explicit PlatformInputHost(PlatformRuntime& p) : p_(p) {}
  // False when no Graphics or front buffer is open, or when either size is not positive; in that
  // last case width and height are still written.
  bool displaySize(int& width, int& height) const override {
    const Graphics* g = p_.graphics;
    if (!g || !g->frontBuffer) return false;
    width = g->frontBuffer->width();
    height = g->frontBuffer->height();
    return width > 0 && height > 0;
  }
  void moveSystemMouse(int x, int y) override { p_.moveMouse(x, y); }
  bool pointerVisible() const override { return p_.pointerVisible; }
  bool grabKeyboard(bool on) override { return p_.video->grabKeyboard(on); }
  bool grabMouse(bool on) override { return p_.video->grabMouse(on); }
  uint32_t mouseButtonsHeld() const override { return p_.video->mouseButtonsHeld(); }
  void showSystemCursor(bool visible) override { p_.video->showSystemCursor(visible); }
  int startJoysticks() override { return p_.video->startJoysticks(); }
  JoystickPort* openJoystick(int index) override { return p_.video->openJoystick(index); }
  void stopJoysticks() override { p_.video->stopJoysticks(); }

 private:
  PlatformRuntime& p_;
};

// One host per open driver: openInput creates it and closeInput deletes it after the driver that
// points to it.
PlatformInputHost* inputHost = nullptr;

}  // namespace

InputDriver* PlatformRuntime::openInput() {
  // Only one driver per run; a second open gets null.
  if (input) return nullptr;
  if (!video->startInput()) {
    // Failing to start input ends the run with this message, and null is returned.
    endWithMessage("Create DirectInput failed");
    return nullptr;
  }
  inputHost = new PlatformInputHost(*this);
  input = new InputDriver(inputHost);
  // In full screen the devices are acquired at once, so they take events as their own device data.
  if (platformState.graphicsMode == kFullScreen) input->acquireAll();
  return input;
}

void PlatformRuntime::closeInput(InputDriver* d) {
  // Ignores null and any driver other than the current one.
  if (!d || d != input) return;
  if (platformState.graphicsMode == kFullScreen) d->unacquireAll();
  delete d;
  input = nullptr;
  // The host is deleted only after the driver, because the driver was built on it.
  delete inputHost;
  inputHost = nullptr;
  video->stopInput();
}
