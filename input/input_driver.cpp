// InputDriver: the devices' life cycle, acquired mode and the end of each event pump.
#include "input/input_driver.h"

#include "input/joystick_device.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"

InputDriver::InputDriver(InputHost* host) : host_(host) {
  keyboard_ = new KeyboardDevice(this);
  mouse_ = new MouseDevice(this);
  // Joysticks attached now, in the host's order; one that cannot be opened is skipped.
  if (!host_) return;
  int n = host_->startJoysticks();
  // A count of -1 leaves joystickSystem_ false and the loop empty; the flag lets the destructor
  // call stopJoysticks only after a successful start.
  joystickSystem_ = n >= 0;
  for (int i = 0; i < n; ++i)
    if (JoystickDevice* j = JoystickDevice::open(this, i)) joysticks_.push_back(j);
}

InputDriver::~InputDriver() {
  for (JoystickDevice* j : joysticks_) delete j;
  joysticks_.clear();
  delete mouse_;
  mouse_ = nullptr;
  delete keyboard_;
  keyboard_ = nullptr;
  acquired_ = false;
  if (!host_) return;
  // The joystick devices, and with them their ports, are already deleted when the host's joystick
  // system is stopped.
  if (joystickSystem_) host_->stopJoysticks();
  host_->showSystemCursor(host_->pointerVisible());
}

JoystickDevice* InputDriver::joystick(int index) const {
  return index >= 0 && index < joystickCount() ? joysticks_[index] : nullptr;
}

int InputDriver::joystickType(int index) const {
  JoystickDevice* j = joystick(index);
  return j ? j->type : 0;
}

void InputDriver::placeMouse(int x, int y) {
  mouse_->axes[0] = static_cast<float>(x);
  mouse_->axes[1] = static_cast<float>(y);
  // In acquired mode the hidden system cursor stays where it is; only the device's axes move.
  if (!acquired_ && host_) host_->moveSystemMouse(x, y);
}

void InputDriver::acquireAll() {
  if (host_) host_->showSystemCursor(false);
  mouse_->acquire();
  keyboard_->acquire();
  acquired_ = true;
}

void InputDriver::unacquireAll() {
  acquired_ = false;
  keyboard_->unacquire();
  mouse_->unacquire();
  if (host_) host_->showSystemCursor(host_->pointerVisible());
}

void InputDriver::applyEvents() {
  keyboard_->applyBuffered();
  mouse_->applyMotion();
  // Every pump calls poll; each joystick skips polls that come less than 3 ms apart.
  for (JoystickDevice* j : joysticks_) j->poll();
}
