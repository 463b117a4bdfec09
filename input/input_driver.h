// The input driver: owns the keyboard, the mouse and the joysticks found at start-up, switches them
// between message-fed and acquired mode, and translates key codes to characters.
//
// Input flows one way: the platform's event pump is the only writer of the devices' state. It feeds
// keyboard and mouse events to the devices (message-fed in a window or with no display; acquired in
// full screen, where key transitions are buffered and mouse motion arrives as deltas) and, once the
// queue is drained, calls applyEvents. The commands pump events first and then only read the devices.
// This driver holds the one list of device pointers.
#pragma once
#include <cstdint>
#include <vector>

#include "input/input_host.h"

class KeyboardDevice;
class MouseDevice;
class JoystickDevice;

class InputDriver {
 public:
  // Creates the keyboard, then the mouse, then one device per joystick attached now; not acquired.
  explicit InputDriver(InputHost* host);
  // Destroys the joysticks, the mouse, then the keyboard, and shows the cursor.
  ~InputDriver();
  InputDriver(const InputDriver&) = delete;
  InputDriver& operator=(const InputDriver&) = delete;

  KeyboardDevice* keyboard() const { return keyboard_; }
  MouseDevice* mouse() const { return mouse_; }
  int joystickCount() const { return static_cast<int>(joysticks_.size()); }
  JoystickDevice* joystick(int index) const;  // null outside 0 .. count-1
  int joystickType(int index) const;          // 1 gamepad, 2 other, 0 none at that index
  bool acquired() const { return acquired_; }

  // The character of a key code under the current Shift, Control and Alt state, 0 if none.
  int keyToChar(int code);
  // The same under the modifiers given (InputDevice::kShiftHeld...), as they were at the press.
  int keyToChar(int code, uint8_t modifiers);
  // Puts the mouse at display position (x, y); outside acquired mode the system cursor follows.
  void placeMouse(int x, int y);
  // Hides the cursor, acquires the mouse, then the keyboard.
  void acquireAll();
  // Leaves acquired mode, gives back the keyboard, then the mouse, and shows the cursor.
  void unacquireAll();

  // The event pump's last step: applies the acquired devices' buffered data and polls the joysticks.
  void applyEvents();

  // What the devices use of the display.
  bool displaySize(int& width, int& height) const { return host_ && host_->displaySize(width, height); }
  InputHost* host() const { return host_; }

 private:
  InputHost* host_;
  KeyboardDevice* keyboard_ = nullptr;
  MouseDevice* mouse_ = nullptr;
  std::vector<JoystickDevice*> joysticks_;
  bool acquired_ = false;
  bool joystickSystem_ = false;  // this driver started the host's joysticks
};
