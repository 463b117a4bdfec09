// JoystickDevice: polling, the axis scale and re-acquiring a joystick that was unplugged.
#include "input/joystick_device.h"

#include "input/input_driver.h"
#include "runtime/monotonic_clock.h"

JoystickDevice* JoystickDevice::open(InputDriver* driver, int index) {
  JoystickPort* port = driver->host()->openJoystick(index);
  if (!port) return nullptr;
  auto* d = new JoystickDevice(driver, port);
  d->type = port->gamepad() ? kGamepad : kOther;
  return d;
}

JoystickDevice::~JoystickDevice() { delete port_; }

void JoystickDevice::poll() {
  uint32_t now = monotonicMillis();
  if (now - lastPoll < kPollInterval) return;
  // The poll: the port refreshes the hardware; a device that is gone (or was never acquired) fails.
  bool polled = acquired && port_->update();
  if (!polled) {
    acquired = false;
    acquire();
    if (!acquired) return;
    port_->update();
  }
  lastPoll = now;
  for (int i = 0; i < 3; ++i) {
    int raw = port_->axis(i) + 32768;  // 0 .. 65535
    axes[i] = static_cast<float>(raw) * kAxisFactor - 1.0f;
  }
  for (int b = 1; b <= kButtons; ++b) setButton(b, port_->button(b - 1));
}

// A joystick still attached is ours at once; one that was unplugged is looked for again (see
// JoystickPort::reconnect).
bool JoystickDevice::acquireSource(bool) { return port_->reconnect(); }
