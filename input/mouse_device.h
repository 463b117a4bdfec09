// The mouse: buttons 1 left, 2 right, 3 middle; axes x and y in display pixels, z the wheel in units of
// 120 per notch.
#pragma once
#include "input/input_device.h"

class MouseDevice : public HardwareInputDevice {
 public:
  using HardwareInputDevice::HardwareInputDevice;
  ~MouseDevice() override;

  // Acquired: adds the motion gathered since the last call (the end of each event pump) to the
  // position, clamped to the display, and samples the buttons.
  void applyMotion();

  // Acquired mode's device data: relative motion, wheel units and held buttons.
  void addMotion(int dx, int dy);
  void addWheel(int units);
  void setHeld(int button, bool held);

 protected:
  bool acquireSource(bool wasAcquired) override;
  void releaseSource() override;

 private:
  int64_t relX = 0, relY = 0, relZ = 0;
  bool held[3] = {};
};
