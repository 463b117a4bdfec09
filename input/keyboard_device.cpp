// KeyboardDevice: message-fed or read from its buffered transitions in acquired mode.
#include "input/keyboard_device.h"

#include "input/input_driver.h"

KeyboardDevice::~KeyboardDevice() {
  // The grab is let go only while still acquired, so destroying an unacquired keyboard leaves the
  // host untouched.
  if (acquired) driver->host()->grabKeyboard(false);
}

void KeyboardDevice::applyBuffered() {
  if (!acquired) return;
  // Transitions are replayed in arrival order, so a press and release of one key within a pump
  // both take effect.
  for (int i = 0; i < buffered; ++i) {
    if (buffer[i].pressed)
      press(buffer[i].code);
    else
      release(buffer[i].code);
  }
  buffered = 0;
}

void KeyboardDevice::bufferKey(int code, bool pressed) {
  // Codes outside 1-255 are dropped; with 32 already buffered, the 33rd transition is lost until
  // applyBuffered empties the buffer.
  if (code < 1 || code > 255 || buffered == kBuffer) return;
  buffer[buffered++] = {static_cast<uint8_t>(code), pressed};
}

bool KeyboardDevice::acquireSource(bool wasAcquired) {
  // Only a fresh acquisition discards old transitions; re-acquiring keeps those not yet applied.
  if (!wasAcquired) buffered = 0;
  return driver->host()->grabKeyboard(true);
}

void KeyboardDevice::releaseSource() {
  driver->host()->grabKeyboard(false);
  buffered = 0;
}
