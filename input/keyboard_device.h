// The keyboard: DirectInput-numbered key codes 1-255 (see key_codes.h).
#pragma once
#include "input/input_device.h"

class KeyboardDevice : public HardwareInputDevice {
 public:
  static constexpr int kBuffer = 32;

  using HardwareInputDevice::HardwareInputDevice;
  ~KeyboardDevice() override;

  // Acquired: applies the key transitions buffered since the last call (the end of each event pump).
  void applyBuffered();

  // Acquired mode's device data: one key transition. When the buffer is full the transition is lost,
  // as a hardware buffer overflow would lose it.
  void bufferKey(int code, bool pressed);

 protected:
  bool acquireSource(bool wasAcquired) override;
  void releaseSource() override;

 private:
  struct KeyEvent {
    uint8_t code;
    bool pressed;
  };
  KeyEvent buffer[kBuffer] = {};
  int buffered = 0;
};
