// KeyboardDevice: message-fed or read from its buffered transitions in acquired mode.
#include "input/keyboard_device.h"

#include "input/input_driver.h"
#include "input/sdl_grab.h"

KeyboardDevice::~KeyboardDevice() {
  if (acquired) grabKeyboard(driver->window(), false);
}

void KeyboardDevice::applyBuffered() {
  if (!acquired) return;
  for (int i = 0; i < buffered; ++i) {
    if (buffer[i].pressed)
      press(buffer[i].code);
    else
      release(buffer[i].code);
  }
  buffered = 0;
}

void KeyboardDevice::bufferKey(int code, bool pressed) {
  if (code < 1 || code > 255 || buffered == kBuffer) return;
  buffer[buffered++] = {static_cast<uint8_t>(code), pressed};
}

bool KeyboardDevice::acquireSource(bool wasAcquired) {
  if (!wasAcquired) buffered = 0;
  return grabKeyboard(driver->window(), true);
}

void KeyboardDevice::releaseSource() {
  grabKeyboard(driver->window(), false);
  buffered = 0;
}
