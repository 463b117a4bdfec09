// The input driver: owns the keyboard, the mouse and the joysticks found at start-up, switches them
// between message-fed and acquired mode, and translates key codes to characters.
//
// Keyboard and mouse are fed in one of two ways. In a window (or with no display) the window's event
// handling calls the entry points below (onKeyDown...), and a device's update only pumps events. In full
// screen the driver is in acquired mode: the devices take their data straight from the SDL events the
// pump delivers (key transitions buffered, mouse motion as deltas) and update reads that data.
// Joysticks are always read directly through SDL's joystick API.
#pragma once
#include <cstdint>
#include <vector>

class PlatformRuntime;
class KeyboardDevice;
class MouseDevice;
class JoystickDevice;
struct SDL_Window;

class InputDriver {
 public:
  // Creates the keyboard, then the mouse, then one device per joystick attached now; not acquired.
  explicit InputDriver(PlatformRuntime* platform);
  // Destroys the joysticks, the mouse, then the keyboard, and shows the cursor.
  ~InputDriver();
  InputDriver(const InputDriver&) = delete;
  InputDriver& operator=(const InputDriver&) = delete;

  KeyboardDevice* keyboard() const;
  MouseDevice* mouse() const;
  int joystickCount() const;
  JoystickDevice* joystick(int index) const;  // null outside 0 .. count-1
  int joystickType(int index) const;          // 1 gamepad, 2 other, 0 none at that index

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

  // What the devices use of the platform.
  bool pollEvents();
  // The size of the open display; false when none is open.
  bool displaySize(int& width, int& height) const;
  SDL_Window* window() const;

  PlatformRuntime* platform;

 private:
  bool joystickSystem = false;  // this driver started SDL's joystick subsystem
};

// Process-wide: the event handling reaches the devices without a driver pointer.
struct InputState {
  InputDriver* driver = nullptr;
  KeyboardDevice* keyboard = nullptr;
  MouseDevice* mouse = nullptr;
  std::vector<JoystickDevice*> joysticks;
  bool acquired = false;
};
extern InputState inputState;

// Entry points of the window's event handling (message-fed mode). Each does nothing without its device.
void onKeyDown(int code);
void onKeyUp(int code);
void onMouseButtonDown(int button);
void onMouseButtonUp(int button);
void onMouseMove(int x, int y);
void onMouseWheel(int delta);
