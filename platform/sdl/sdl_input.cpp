// The SDL backend's side of the input devices: keyboard grab, relative mouse mode, the cursor, the held
// buttons, and joysticks through SDL's joystick API.
#include "platform/sdl/sdl_video.h"

namespace {

class SdlJoystickPort final : public JoystickPort {
 public:
  SdlJoystickPort(SDL_Joystick* j, bool gamepad) : device_(j), gamepad_(gamepad) {
    SDL_JoystickGUID g = SDL_JoystickGetGUID(j);
    static_assert(sizeof g.data == sizeof guid_);
    SDL_memcpy(guid_, g.data, sizeof guid_);
  }
  ~SdlJoystickPort() override {
    if (device_) SDL_JoystickClose(device_);
  }
  bool gamepad() const override { return gamepad_; }
  // SDL refreshes every open joystick at once.
  bool update() override {
    SDL_JoystickUpdate();
    return device_ && SDL_JoystickGetAttached(device_);
  }
  // One that was unplugged is looked for again by its GUID among the joysticks SDL lists now that no
  // one has opened; if it is back, its new handle replaces the old one.
  bool reconnect() override {
    if (device_ && SDL_JoystickGetAttached(device_)) return true;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
      if (SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) continue;
      SDL_JoystickGUID g = SDL_JoystickGetDeviceGUID(i);
      if (SDL_memcmp(g.data, guid_, sizeof guid_) != 0) continue;
      SDL_Joystick* j = SDL_JoystickOpen(i);
      if (!j) continue;
      if (device_) SDL_JoystickClose(device_);
      device_ = j;
      return true;
    }
    return false;
  }
  int axis(int i) const override { return SDL_JoystickGetAxis(device_, i); }
  bool button(int i) const override { return SDL_JoystickGetButton(device_, i) != 0; }

 private:
  SDL_Joystick* device_;
  bool gamepad_;
  uint8_t guid_[16];  // SDL's GUID of the device, to find it again after it was unplugged
};

}  // namespace

bool SdlVideo::grabKeyboard(bool on) {
  if (!window_) return false;
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  return true;
}

bool SdlVideo::grabMouse(bool on) {
  if (on && !window_) return false;
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != on) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  return window_ != nullptr;
}

uint32_t SdlVideo::mouseButtonsHeld() const {
  uint32_t state = SDL_GetMouseState(nullptr, nullptr);
  uint32_t bits = 0;
  if (state & SDL_BUTTON(SDL_BUTTON_LEFT)) bits |= 1;
  if (state & SDL_BUTTON(SDL_BUTTON_RIGHT)) bits |= 2;
  if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) bits |= 4;
  return bits;
}

void SdlVideo::showSystemCursor(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int SdlVideo::startJoysticks() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
  return SDL_NumJoysticks();
}

JoystickPort* SdlVideo::openJoystick(int index) {
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return nullptr;
  return new SdlJoystickPort(j, SDL_JoystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER);
}

void SdlVideo::stopJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
