// The input module: keyboard, mouse and joystick commands over the input driver's devices. Every
// command first pumps events (the pump alone writes the devices' state), then reads.

#include "input/input_driver.h"
#include "input/joystick_device.h"
#include "input/keyboard_device.h"
#include "input/mouse_device.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"

namespace {

InputDriver* driver = nullptr;
int32_t lastMouseX = 0, lastMouseY = 0, lastMouseZ = 0;

constexpr float kWheelNotch = 0.008333334f;   // the float nearest 1/120
constexpr float kDirThreshold = 0.33333334f;  // the float nearest 1/3

int32_t trunc(float v) { return static_cast<int32_t>(v); }

// Brings the devices up to date. Whether the program must end is left to the next check that ends it.
void pump() { currentPlatform->pollEvents(); }

KeyboardDevice* keyboard() {
  pump();
  return driver->keyboard();
}
MouseDevice* mouse() {
  pump();
  return driver->mouse();
}
// The joystick at a port, or null for a port outside the list.
JoystickDevice* port(int32_t p) {
  pump();
  return driver->joystick(p);
}

int32_t direction(float v) { return v < -kDirThreshold ? -1 : (v > kDirThreshold ? 1 : 0); }

// Waits for the device's next press, checking about every 20 ms; ends the program quietly when it must
// end. `translate` turns a press into the value returned, 0 meaning "skip this press".
template <typename Translate>
int32_t waitFor(InputDevice* device, Translate translate) {
  for (;;) {
    if (!currentPlatform->pollEvents()) endQuietly();
    if (int32_t code = device->nextEvent())
      if (int32_t value = translate(code)) return value;
    currentPlatform->delay(20);
  }
}

// Keyboard.
int32_t keyDown(int32_t key) { return keyboard()->isDown(key); }
int32_t keyHit(int32_t key) { return keyboard()->takeHits(key); }
// A press's character under the modifiers held when it happened.
int32_t nextKeyChar() {
  uint8_t modifiers;
  const int32_t code = keyboard()->nextEvent(modifiers);
  return code ? driver->keyToChar(code, modifiers) : 0;
}
int32_t getKey() { return nextKeyChar(); }
int32_t waitKey() {
  for (;;) {
    if (!currentPlatform->pollEvents()) endQuietly();
    if (int32_t value = nextKeyChar()) return value;
    currentPlatform->delay(20);
  }
}
void flushKeys() { keyboard()->flush(); }

// Mouse.
int32_t mouseDown(int32_t button) { return mouse()->isDown(button); }
int32_t mouseHit(int32_t button) { return mouse()->takeHits(button); }
int32_t getMouse() { return mouse()->nextEvent(); }
int32_t waitMouse() {
  return waitFor(driver->mouse(), [](int32_t code) { return code; });
}
int32_t mouseX() { return trunc(mouse()->axis(0)); }
int32_t mouseY() { return trunc(mouse()->axis(1)); }
int32_t mouseZ() { return trunc(mouse()->axis(2) * kWheelNotch); }
int32_t speed(int32_t now, int32_t& last) {
  int32_t d = now - last;
  last = now;
  return d;
}
int32_t mouseXSpeed() { return speed(mouseX(), lastMouseX); }
int32_t mouseYSpeed() { return speed(mouseY(), lastMouseY); }
int32_t mouseZSpeed() { return speed(mouseZ(), lastMouseZ); }
void flushMouse() { mouse()->flush(); }
void moveMouse(int32_t x, int32_t y) {
  lastMouseX = x;
  lastMouseY = y;
  driver->placeMouse(x, y);
}

// Joysticks. A port without a joystick gives 0 at once.
int32_t joyType(int32_t p) { return driver->joystickType(p); }
int32_t joyDown(int32_t button, int32_t p) {
  JoystickDevice* j = port(p);
  return j ? j->isDown(button) : 0;
}
int32_t joyHit(int32_t button, int32_t p) {
  JoystickDevice* j = port(p);
  return j ? j->takeHits(button) : 0;
}
int32_t getJoy(int32_t p) {
  JoystickDevice* j = port(p);
  return j ? j->nextEvent() : 0;
}
int32_t waitJoy(int32_t p) {
  JoystickDevice* j = port(p);
  return j ? waitFor(j, [](int32_t code) { return code; }) : 0;
}
float joyAxis(int32_t p, int index) {
  JoystickDevice* j = port(p);
  return j ? j->axis(index) : 0.0f;
}
float joyX(int32_t p) { return joyAxis(p, 0); }
float joyY(int32_t p) { return joyAxis(p, 1); }
float joyZ(int32_t p) { return joyAxis(p, 2); }
int32_t joyXDir(int32_t p) { return port(p) ? direction(joyAxis(p, 0)) : 0; }
int32_t joyYDir(int32_t p) { return port(p) ? direction(joyAxis(p, 1)) : 0; }
int32_t joyZDir(int32_t p) { return port(p) ? direction(joyAxis(p, 2)) : 0; }
void flushJoy() {
  pump();
  for (int p = 0; p < driver->joystickCount(); ++p) driver->joystick(p)->flush();
}

}  // namespace

void input_register(RegisterFn fn) {
  KR_REG(fn, "%KeyDown%key", keyDown);
  KR_REG(fn, "%KeyHit%key", keyHit);
  KR_REG(fn, "%GetKey", getKey);
  KR_REG(fn, "%WaitKey", waitKey);
  KR_REG(fn, "FlushKeys", flushKeys);
  KR_REG(fn, "%MouseDown%button", mouseDown);
  KR_REG(fn, "%MouseHit%button", mouseHit);
  KR_REG(fn, "%GetMouse", getMouse);
  KR_REG(fn, "%WaitMouse", waitMouse);
  KR_REG(fn, "%MouseWait", waitMouse);
  KR_REG(fn, "%MouseX", mouseX);
  KR_REG(fn, "%MouseY", mouseY);
  KR_REG(fn, "%MouseZ", mouseZ);
  KR_REG(fn, "%MouseXSpeed", mouseXSpeed);
  KR_REG(fn, "%MouseYSpeed", mouseYSpeed);
  KR_REG(fn, "%MouseZSpeed", mouseZSpeed);
  KR_REG(fn, "FlushMouse", flushMouse);
  KR_REG(fn, "MoveMouse%x%y", moveMouse);
  KR_REG(fn, "%JoyType%port=0", joyType);
  KR_REG(fn, "%JoyDown%button%port=0", joyDown);
  KR_REG(fn, "%JoyHit%button%port=0", joyHit);
  KR_REG(fn, "%GetJoy%port=0", getJoy);
  KR_REG(fn, "%WaitJoy%port=0", waitJoy);
  KR_REG(fn, "%JoyWait%port=0", waitJoy);
  KR_REG(fn, "#JoyX%port=0", joyX);
  KR_REG(fn, "#JoyY%port=0", joyY);
  KR_REG(fn, "#JoyZ%port=0", joyZ);
  KR_REG(fn, "%JoyXDir%port=0", joyXDir);
  KR_REG(fn, "%JoyYDir%port=0", joyYDir);
  KR_REG(fn, "%JoyZDir%port=0", joyZDir);
  KR_REG(fn, "FlushJoy", flushJoy);
}

bool input_create() {
  driver = currentPlatform ? currentPlatform->openInput() : nullptr;
  if (!driver) return false;
  lastMouseX = lastMouseY = lastMouseZ = 0;
  return true;
}

void input_destroy() {
  if (currentPlatform && driver) currentPlatform->closeInput(driver);
  driver = nullptr;
}
