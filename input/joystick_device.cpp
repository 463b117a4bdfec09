// JoystickDevice: polling, the axis scale and re-acquiring a joystick that was unplugged.
#include "input/joystick_device.h"

#include <SDL.h>

#include "input/input_driver.h"
#include "input/sdl_grab.h"

JoystickDevice* JoystickDevice::open(InputDriver* driver, int index) {
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return nullptr;
  auto* d = new JoystickDevice(driver, j);
  d->type = SDL_JoystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? kGamepad : kOther;
  return d;
}

JoystickDevice::JoystickDevice(InputDriver* d, SDL_Joystick* j) : HardwareInputDevice(d), device(j) {
  SDL_JoystickGUID g = SDL_JoystickGetGUID(j);
  static_assert(sizeof g.data == sizeof guid);
  SDL_memcpy(guid, g.data, sizeof guid);
}

JoystickDevice::~JoystickDevice() {
  if (device) SDL_JoystickClose(device);
}

void JoystickDevice::poll() {
  uint32_t now = inputClock();
  if (now - lastPoll < kPollInterval) return;
  // The poll: SDL refreshes every open joystick; a device that is gone (or was never acquired) fails.
  bool polled = acquired && device;
  if (polled) {
    SDL_JoystickUpdate();
    polled = SDL_JoystickGetAttached(device);
  }
  if (!polled) {
    acquired = false;
    acquire();
    if (!acquired) return;
    SDL_JoystickUpdate();
  }
  lastPoll = now;
  for (int i = 0; i < 3; ++i) {
    int raw = SDL_JoystickGetAxis(device, i) + 32768;  // 0 .. 65535
    axes[i] = static_cast<float>(raw) * kAxisFactor - 1.0f;
  }
  for (int b = 1; b <= kButtons; ++b) setButton(b, SDL_JoystickGetButton(device, b - 1) != 0);
}

// A joystick still attached is ours at once. One that was unplugged is looked for again by its GUID
// among the joysticks SDL lists now that no one has opened; if it is back, its new handle replaces the
// old one.
bool JoystickDevice::acquireSource(bool) {
  if (device && SDL_JoystickGetAttached(device)) return true;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) continue;
    SDL_JoystickGUID g = SDL_JoystickGetDeviceGUID(i);
    if (SDL_memcmp(g.data, guid, sizeof guid) != 0) continue;
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) continue;
    if (device) SDL_JoystickClose(device);
    device = j;
    return true;
  }
  return false;
}
