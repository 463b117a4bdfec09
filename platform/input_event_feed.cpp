// The input side of the event pump: keyboard and mouse events written into the input devices (the only
// place that writes them).
//
// In a window (or with no display) the devices record key presses without auto-repeat, key releases,
// mouse positions in display pixels (scaled from the client area in the scaled window and clamped to
// the display), buttons 1-3 and the wheel at 120 units per notch. A device that is acquired (full
// screen) instead takes the event as its own device data, applied at the end of the pump.
#include <SDL.h>

#include <cmath>

#include "input/input_driver.h"
#include "input/key_codes.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "platform/input_events.h"
#include "platform/platform_runtime.h"

namespace {

int buttonNumber(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// Wheel units of the original interface: 120 per notch, positive away from the user.
int wheelUnits(const SDL_MouseWheelEvent& w) {
  int units = static_cast<int>(std::lround(static_cast<double>(w.preciseY) * 120.0));
  return w.direction == SDL_MOUSEWHEEL_FLIPPED ? -units : units;
}

// The event's window, for events that carry one; 0 when it does not matter.
uint32_t eventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    default:
      return 0;
  }
}

// Acquired devices read their own data from the events.
bool feedAcquired(const SDL_Event& e, KeyboardDevice* kb, MouseDevice* mouse) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!kb || !kb->acquired) return false;
      if (!e.key.repeat) kb->bufferKey(keyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      if (!mouse || !mouse->acquired) return false;
      mouse->addMotion(e.motion.xrel, e.motion.yrel);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!mouse || !mouse->acquired) return false;
      mouse->setHeld(buttonNumber(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL:
      if (!mouse || !mouse->acquired) return false;
      mouse->addWheel(wheelUnits(e.wheel));
      return true;
    default:
      return false;
  }
}

void moveTo(PlatformRuntime& platform, InputDriver& driver, int x, int y) {
  int width, height;
  if (!driver.displaySize(width, height)) return;
  if (platformState.graphicsMode == kScaledWindow && platform.window) {
    int cw, ch;
    SDL_GetWindowSize(platform.window, &cw, &ch);
    if (cw > 0 && ch > 0) {
      x = static_cast<int>(static_cast<int64_t>(x) * width / cw);
      y = static_cast<int>(static_cast<int64_t>(y) * height / ch);
    }
  }
  x = x < 0 ? 0 : (x >= width ? width - 1 : x);
  y = y < 0 ? 0 : (y >= height ? height - 1 : y);
  driver.mouse()->axes[0] = static_cast<float>(x);
  driver.mouse()->axes[1] = static_cast<float>(y);
}

}  // namespace

bool feedInputEvent(PlatformRuntime& platform, const SDL_Event& e) {
  InputDriver* driver = platform.input;
  if (!driver || platformState.suspended) return false;
  uint32_t id = eventWindow(e);
  if (id && platform.window && id != SDL_GetWindowID(platform.window)) return false;
  if (feedAcquired(e, driver->keyboard(), driver->mouse())) return true;
  if (platformState.graphicsMode == kFullScreen) return false;

  KeyboardDevice* keyboard = driver->keyboard();
  MouseDevice* mouse = driver->mouse();
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat)
        if (int code = keyCodeFromScancode(e.key.keysym.scancode)) keyboard->press(code);
      return true;
    case SDL_KEYUP:
      if (int code = keyCodeFromScancode(e.key.keysym.scancode)) keyboard->release(code);
      return true;
    case SDL_MOUSEMOTION:
      moveTo(platform, *driver, e.motion.x, e.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (int b = buttonNumber(e.button.button)) mouse->press(b);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (int b = buttonNumber(e.button.button)) mouse->release(b);
      return true;
    case SDL_MOUSEWHEEL: {
      int width, height;
      if (driver->displaySize(width, height)) mouse->axes[2] += static_cast<float>(wheelUnits(e.wheel));
      return true;
    }
    default:
      return false;
  }
}
