// The input side of the event pump: keyboard and mouse events written into the input devices (the only
// place that writes them).
//
// In a window (or with no display) the devices record key presses without auto-repeat, key releases,
// mouse positions in display pixels (mapped back through the picture's viewport in the scaled window,
// bars included, and clamped to the display), buttons 1-3 and the wheel at 120 units per notch. A device that
// is acquired (full screen) instead takes the event as its own device data, applied at the end of the pump.
#include "input/input_driver.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "platform/input_events.h"
#include "platform/platform_runtime.h"
#include "platform/scale_viewport.h"
#include "platform/video_backend.h"

namespace {

// Acquired devices read their own data from the events.
bool feedAcquired(const VideoEvent& e, KeyboardDevice* kb, MouseDevice* mouse) {
  switch (e.kind) {
    case VideoEvent::KeyDown:
    case VideoEvent::KeyUp:
      if (!kb || !kb->acquired) return false;
      if (!e.repeat) kb->bufferKey(e.code, e.kind == VideoEvent::KeyDown);
      return true;
    case VideoEvent::MouseMotion:
      if (!mouse || !mouse->acquired) return false;
      mouse->addMotion(e.dx, e.dy);
      return true;
    case VideoEvent::ButtonDown:
    case VideoEvent::ButtonUp:
      if (!mouse || !mouse->acquired) return false;
      mouse->setHeld(e.code, e.kind == VideoEvent::ButtonDown);
      return true;
    case VideoEvent::Wheel:
      if (!mouse || !mouse->acquired) return false;
      mouse->addWheel(e.dy);
      return true;
    default:
      return false;
  }
}

void moveTo(PlatformRuntime& platform, InputDriver& driver, int x, int y) {
  int width, height;
  if (!driver.displaySize(width, height)) return;
  if (platformState.graphicsMode == kScaledWindow) {
    int cw, ch;
    platform.video->windowSize(cw, ch);
    if (cw > 0 && ch > 0) ScaleViewport::fit(cw, ch, width, height).toDisplay(x, y, width, height, x, y);
  }
  x = x < 0 ? 0 : (x >= width ? width - 1 : x);
  y = y < 0 ? 0 : (y >= height ? height - 1 : y);
  driver.mouse()->axes[0] = static_cast<float>(x);
  driver.mouse()->axes[1] = static_cast<float>(y);
}

}  // namespace

bool feedInputEvent(PlatformRuntime& platform, const VideoEvent& e) {
  InputDriver* driver = platform.input;
  if (!driver || platformState.suspended) return false;
  if (e.otherWindow) return false;
  if (feedAcquired(e, driver->keyboard(), driver->mouse())) return true;
  if (platformState.graphicsMode == kFullScreen) return false;

  KeyboardDevice* keyboard = driver->keyboard();
  MouseDevice* mouse = driver->mouse();
  switch (e.kind) {
    case VideoEvent::KeyDown:
      if (!e.repeat && e.code) keyboard->press(e.code);
      return true;
    case VideoEvent::KeyUp:
      if (e.code) keyboard->release(e.code);
      return true;
    case VideoEvent::MouseMotion:
      moveTo(platform, *driver, e.x, e.y);
      return true;
    case VideoEvent::ButtonDown:
      if (e.code) mouse->press(e.code);
      return true;
    case VideoEvent::ButtonUp:
      if (e.code) mouse->release(e.code);
      return true;
    case VideoEvent::Wheel: {
      int width, height;
      if (driver->displaySize(width, height)) mouse->axes[2] += static_cast<float>(e.dy);
      return true;
    }
    default:
      return false;
  }
}
