// MouseDevice: message-fed positions, or relative motion applied and clamped in acquired mode.
#include "input/mouse_device.h"

#include <cmath>

#include "input/input_driver.h"

MouseDevice::~MouseDevice() {
  if (acquired) driver->host()->grabMouse(false);
}

void MouseDevice::applyMotion() {
  if (!acquired) return;
  int width, height;
  // Without a display size the gathered motion is still zeroed below, so it is discarded rather
  // than carried over.
  if (driver->displaySize(width, height)) {
    // Added in floating point and truncated toward zero, then clamped to the display.
    auto place = [](float pos, int64_t rel, int size) {
      // Example: pos 5.5, rel -10 gives trunc(-4.5) = -4, clamped to 0; pos 639, rel 5 on width
      // 640 gives 644, clamped to 639.
      double v = std::trunc(static_cast<double>(rel) + pos);
      if (v < 0) v = 0;
      if (v >= size) v = size - 1;
      return static_cast<float>(v);
    };
    axes[0] = place(axes[0], relX, width);
    axes[1] = place(axes[1], relY, height);
    // The wheel axis accumulates without any clamp.
    axes[2] += static_cast<float>(relZ);
  }
  relX = relY = relZ = 0;
  // Buttons are sampled at every pump, even when no motion arrived.
  for (int b = 1; b <= 3; ++b) setButton(b, held[b - 1]);
}

void MouseDevice::addMotion(int dx, int dy) {
  relX += dx;
  relY += dy;
}

void MouseDevice::addWheel(int units) { relZ += units; }

void MouseDevice::setHeld(int button, bool h) {
  if (button >= 1 && button <= 3) held[button - 1] = h;
}

bool MouseDevice::acquireSource(bool wasAcquired) {
  if (!wasAcquired) {
    // Motion and held buttons from before a fresh acquisition are dropped, and the buttons are
    // reseeded from the host's current state.
    relX = relY = relZ = 0;
    uint32_t bits = driver->host()->mouseButtonsHeld();
    for (int b = 0; b < 3; ++b) held[b] = (bits >> b) & 1;
  }
  return driver->host()->grabMouse(true);
}

void MouseDevice::releaseSource() {
  driver->host()->grabMouse(false);
  relX = relY = relZ = 0;
}
