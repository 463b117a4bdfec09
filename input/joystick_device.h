// A joystick or gamepad found at start-up, read through the events backend's joystick port.
//
// Axes x, y and z are carried through the 0..65535 scale of the original hardware interface and mapped
// to -1..+1 with the factor 0.000030518044 (the float nearest 1/32767.5); buttons 1-31 are the port's
// buttons 0-30. The hardware is polled at most once every 3 ms.
#pragma once
#include <cstdint>

#include "input/input_device.h"

class JoystickPort;

class JoystickDevice : public HardwareInputDevice {
 public:
  static constexpr int kGamepad = 1;
  static constexpr int kOther = 2;
  static constexpr int kButtons = 31;
  static constexpr uint32_t kPollInterval = 3;  // milliseconds
  static constexpr float kAxisFactor = 0.000030518044f;

  // Opens the joystick at the host's index `index`; null when it cannot be opened.
  static JoystickDevice* open(InputDriver* driver, int index);
  ~JoystickDevice() override;

  // Polls the hardware (at most every 3 ms). A joystick that cannot be polled is re-acquired, which
  // clears its state; one that stays lost reads centred with no button down.
  // Called at the end of each event pump.
  void poll();

  int32_t type = kOther;
  uint32_t lastPoll = 0;

 protected:
  bool acquireSource(bool wasAcquired) override;
  void releaseSource() override {}

 private:
  JoystickDevice(InputDriver* d, JoystickPort* port) : HardwareInputDevice(d), port_(port) {}
  JoystickPort* port_;
};
