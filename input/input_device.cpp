// InputDevice and HardwareInputDevice: the shared state rules of every device.
#include "input/input_device.h"

#include <algorithm>
#include <iterator>

void InputDevice::press(int code) {
  if (!validCode(code)) return;
  down[code] = 1;
  hits[code] += 1;
  if (put - get < kQueue) {
    queue[put & (kQueue - 1)] = code;
    put += 1;
  }
}

void InputDevice::release(int code) {
  if (validCode(code)) down[code] = 0;
}

void InputDevice::setButton(int code, bool state) {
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
  if (get == put) return 0;
  int32_t code = queue[get & (kQueue - 1)];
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
  if (!was) reset();
  acquired = acquireSource(was);
}

void HardwareInputDevice::unacquire() {
  releaseSource();
  if (acquired) reset();
  acquired = false;
}
