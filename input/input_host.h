// What the input devices need of the window system and of the display they belong to. The platform's
// events backend provides it (SDL, or the null backend where no window sends events), so the devices
// themselves know no platform library.
#pragma once
#include <cstdint>

// One joystick as the events backend sees it.
class JoystickPort {
 public:
  virtual ~JoystickPort() = default;
  // Whether the device reports itself as a gamepad.
  virtual bool gamepad() const = 0;
  // Refreshes the hardware's state; false when the device is gone.
  virtual bool update() = 0;
  // True when the device is attached now, or has been found again (same identity, plugged back in).
  virtual bool reconnect() = 0;
  // Axis i as the hardware reports it, -32768 .. 32767.
  virtual int axis(int i) const = 0;
  // Whether button i (from 0) is down.
  virtual bool button(int i) const = 0;
};

class InputHost {
 public:
  // The size of the open display; false when none is open.
  virtual bool displaySize(int& width, int& height) const = 0;
  // Puts the system cursor at display position (x, y).
  virtual void moveSystemMouse(int x, int y) = 0;
  // What ShowPointer/HidePointer last asked for.
  virtual bool pointerVisible() const = 0;

  // Acquired (full-screen) mode. grabKeyboard grabs (or lets go of) the keyboard so that system
  // shortcuts reach the program; grabMouse switches to relative motion with the pointer hidden and
  // confined. Both return false when there is no window to read from; the grabs themselves are best
  // effort (the motion deltas of ordinary mouse events still arrive where there is no relative mode).
  virtual bool grabKeyboard(bool on) = 0;
  virtual bool grabMouse(bool on) = 0;
  // Bit n-1 set while mouse button n (1 left, 2 right, 3 middle) is held.
  virtual uint32_t mouseButtonsHeld() const = 0;
  // The system cursor: hidden in acquired mode; otherwise what ShowPointer/HidePointer asked for.
  virtual void showSystemCursor(bool visible) = 0;

  // Joysticks: startJoysticks returns how many are attached now (-1 when the system is unavailable);
  // openJoystick(i) is null for one that cannot be opened; stopJoysticks ends what startJoysticks began.
  virtual int startJoysticks() = 0;
  virtual JoystickPort* openJoystick(int index) = 0;
  virtual void stopJoysticks() = 0;

 protected:
  ~InputHost() = default;
};
