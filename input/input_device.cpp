// InputDevice and HardwareInputDevice: the shared state rules of every device.
#include "input/input_device.h"

#include <algorithm>
#include <iterator>

#include "input/key_codes.h"

void InputDevice::press(int code) {
  if (!validCode(code)) return;
  down[code] = 1;
  hits[code] += 1;
  if (put - get < kQueue) {
    queue[put & (kQueue - 1)] = code;
    // put - get counts the queued presses even after the unsigned counters wrap: with put 40 and
    // get 8 the queue holds 32 and is full, so this press still sets down and counts a hit but is
    // not queued.
    queueModifiers[put & (kQueue - 1)] = modifiersHeld();
    put += 1;
  }
}

uint8_t InputDevice::modifiersHeld() const {
  using namespace keycode;
  return static_cast<uint8_t>(((down[LeftShift] | down[RightShift]) ? kShiftHeld : 0) |
                              ((down[LeftControl] | down[RightControl]) ? kControlHeld : 0) |
                              ((down[LeftAlt] | down[RightAlt]) ? kAltHeld : 0));
}

void InputDevice::release(int code) {
  if (validCode(code)) down[code] = 0;
}

void InputDevice::setButton(int code, bool state) {
  // An unchanged state returns early, so a button sampled as held on every poll counts one hit,
  // not one per poll.
  if (!validCode(code) || state == (down[code] != 0)) return;
  if (state)
    press(code);
  else
    down[code] = 0;
}

uint8_t InputDevice::isDown(int code) { return validCode(code) ? down[code] : 0; }

int32_t InputDevice::takeHits(int code) {
  if (!validCode(code)) return 0;
  int32_t n = hits[code];
  hits[code] = 0;
  return n;
}

int32_t InputDevice::nextEvent() {
  uint8_t modifiers;
  return nextEvent(modifiers);
}

int32_t InputDevice::nextEvent(uint8_t& modifiers) {
  modifiers = 0;
  if (get == put) return 0;
  int32_t code = queue[get & (kQueue - 1)];
  modifiers = queueModifiers[get & (kQueue - 1)];
  get += 1;
  return code;
}

float InputDevice::axis(int index) { return index >= 0 && index < kAxes ? axes[index] : 0.0f; }

void InputDevice::flush() {
  std::fill(std::begin(hits), std::end(hits), 0);
  put = get = 0;
}

void InputDevice::reset() {
  std::fill(std::begin(down), std::end(down), 0);
  std::fill(std::begin(axes), std::end(axes), 0.0f);
  std::fill(std::begin(hits), std::end(hits), 0);
  put = get = 0;
}

void HardwareInputDevice::acquire() {
  bool was = acquired;
  // The reset comes before the source is asked, so a refused first acquire still leaves a cleared
  // device.
  if (!was) reset();
  acquired = acquireSource(was);
}

void HardwareInputDevice::unacquire() {
  releaseSource();
  // This is read before acquired is cleared, so only a device that held its source loses its
  // state.
  if (acquired) reset();
  acquired = false;
}
