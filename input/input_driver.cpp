// InputDriver: the devices' life cycle, acquired mode and the window entry points.
#include "input/input_driver.h"

#include <SDL2/SDL.h>

#include "input/joystick_device.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "input/sdl_grab.h"
#include "platform/platform_runtime.h"

InputState inputState;

InputDriver::InputDriver(PlatformRuntime* p) : platform(p) {
  inputState.driver = this;
  inputState.keyboard = new KeyboardDevice(this);
  inputState.mouse = new MouseDevice(this);
  inputState.joysticks.clear();
  inputState.acquired = false;
  // Joysticks attached now, in SDL's order; one that cannot be opened is skipped.
  joystickSystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (joystickSystem) {
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
      if (JoystickDevice* j = JoystickDevice::open(this, i)) inputState.joysticks.push_back(j);
  }
}

InputDriver::~InputDriver() {
  for (JoystickDevice* j : inputState.joysticks) delete j;
  inputState.joysticks.clear();
  delete inputState.mouse;
  inputState.mouse = nullptr;
  delete inputState.keyboard;
  inputState.keyboard = nullptr;
  inputState.acquired = false;
  inputState.driver = nullptr;
  if (joystickSystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  showSystemCursor(platform ? platform->pointerVisible : true);
}

KeyboardDevice* InputDriver::keyboard() const { return inputState.keyboard; }
MouseDevice* InputDriver::mouse() const { return inputState.mouse; }
int InputDriver::joystickCount() const { return static_cast<int>(inputState.joysticks.size()); }

JoystickDevice* InputDriver::joystick(int index) const {
  return index >= 0 && index < joystickCount() ? inputState.joysticks[index] : nullptr;
}

int InputDriver::joystickType(int index) const {
  JoystickDevice* j = joystick(index);
  return j ? j->type : 0;
}

void InputDriver::placeMouse(int x, int y) {
  MouseDevice* m = mouse();
  if (!m) return;
  m->axes[0] = static_cast<float>(x);
  m->axes[1] = static_cast<float>(y);
  if (!inputState.acquired && platform) platform->moveMouse(x, y);
}

void InputDriver::acquireAll() {
  showSystemCursor(false);
  if (MouseDevice* m = mouse()) m->acquire();
  if (KeyboardDevice* k = keyboard()) k->acquire();
  inputState.acquired = true;
}

void InputDriver::unacquireAll() {
  inputState.acquired = false;
  if (KeyboardDevice* k = keyboard()) k->unacquire();
  if (MouseDevice* m = mouse()) m->unacquire();
  showSystemCursor(platform ? platform->pointerVisible : true);
}

bool InputDriver::pollEvents() { return platform ? platform->pollEvents() : true; }

SDL_Window* InputDriver::window() const { return platform ? platform->window : nullptr; }

void onKeyDown(int code) {
  if (inputState.keyboard) inputState.keyboard->press(code);
}

void onKeyUp(int code) {
  if (inputState.keyboard) inputState.keyboard->release(code);
}

void onMouseButtonDown(int button) {
  if (inputState.mouse) inputState.mouse->press(button);
}

void onMouseButtonUp(int button) {
  if (inputState.mouse) inputState.mouse->release(button);
}

void onMouseMove(int x, int y) {
  if (!inputState.mouse) return;
  inputState.mouse->axes[0] = static_cast<float>(x);
  inputState.mouse->axes[1] = static_cast<float>(y);
}

void onMouseWheel(int delta) {
  if (inputState.mouse) inputState.mouse->axes[2] += static_cast<float>(delta);
}
