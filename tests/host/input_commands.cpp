// Keyboard, mouse and joystick commands seen from a host: each test runs a "program" through execute
// that pushes SDL events and calls the input commands through their registered addresses, as compiled
// code would. Joysticks are SDL virtual joysticks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host_support.h"
#include "input/input_driver.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"

namespace {

using host_test::routine;

using IntFn = int();
using IntIntFn = int(int);
using IntIntIntFn = int(int, int);
using VoidFn = void();
using FloatIntFn = float(int);
using VoidIntIntFn = void(int, int);
using GraphicsFn = void(int, int, int, int);

#define KEYDOWN routine<IntIntFn>("%KeyDown%key")
#define KEYHIT routine<IntIntFn>("%KeyHit%key")
#define GETKEY routine<IntFn>("%GetKey")
#define FLUSHKEYS routine<VoidFn>("FlushKeys")
#define MOUSEX routine<IntFn>("%MouseX")
#define MOUSEY routine<IntFn>("%MouseY")
#define MOUSEZ routine<IntFn>("%MouseZ")

std::vector<std::string> run(void (*program)()) {
  host_test::RecordingDebugger d;
  runtimeGetRuntime()->execute(program, "", &d, false, 0);
  return d.events;
}

void key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sc;
  SDL_PushEvent(&e);
}

void tap(SDL_Scancode sc) {
  key(sc, true);
  key(sc, false);
}

void motion(int x, int y, int dx = 0, int dy = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void wheel(float notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<int>(notches);
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void button(uint8_t b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = b;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// Joystick events reach SDL only while a window has the focus unless background events are allowed;
// the runtime window of a headless run never has the focus.
struct Environment : ::testing::Environment {
  void SetUp() override { setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1); }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new Environment);

TEST(InputKeys, ScancodesMapToKeyCodes) {
  EXPECT_EQ(run([] {
              struct {
                SDL_Scancode sc;
                int code;
              } cases[] = {
                  {SDL_SCANCODE_ESCAPE, 1},
                  {SDL_SCANCODE_1, 2},
                  {SDL_SCANCODE_0, 11},
                  {SDL_SCANCODE_A, 30},
                  {SDL_SCANCODE_Q, 16},
                  {SDL_SCANCODE_M, 50},
                  {SDL_SCANCODE_GRAVE, 41},
                  {SDL_SCANCODE_SLASH, 53},
                  {SDL_SCANCODE_SPACE, 57},
                  {SDL_SCANCODE_F1, 59},
                  {SDL_SCANCODE_F10, 68},
                  {SDL_SCANCODE_F11, 87},
                  {SDL_SCANCODE_F12, 88},
                  {SDL_SCANCODE_F13, 100},
                  {SDL_SCANCODE_F15, 102},
                  {SDL_SCANCODE_KP_7, 71},
                  {SDL_SCANCODE_KP_0, 82},
                  {SDL_SCANCODE_KP_PERIOD, 83},
                  {SDL_SCANCODE_KP_MULTIPLY, 55},
                  {SDL_SCANCODE_KP_ENTER, 156},
                  {SDL_SCANCODE_KP_DIVIDE, 181},
                  {SDL_SCANCODE_UP, 200},
                  {SDL_SCANCODE_DOWN, 208},
                  {SDL_SCANCODE_LEFT, 203},
                  {SDL_SCANCODE_RIGHT, 205},
                  {SDL_SCANCODE_HOME, 199},
                  {SDL_SCANCODE_END, 207},
                  {SDL_SCANCODE_PAGEUP, 201},
                  {SDL_SCANCODE_PAGEDOWN, 209},
                  {SDL_SCANCODE_INSERT, 210},
                  {SDL_SCANCODE_DELETE, 211},
                  {SDL_SCANCODE_LSHIFT, 42},
                  {SDL_SCANCODE_RSHIFT, 54},
                  {SDL_SCANCODE_LCTRL, 29},
                  {SDL_SCANCODE_RCTRL, 157},
                  {SDL_SCANCODE_LALT, 56},
                  {SDL_SCANCODE_RALT, 184},
                  {SDL_SCANCODE_LGUI, 219},
                  {SDL_SCANCODE_RGUI, 220},
                  {SDL_SCANCODE_APPLICATION, 221},
                  {SDL_SCANCODE_PRINTSCREEN, 183},
                  {SDL_SCANCODE_PAUSE, 197},
                  {SDL_SCANCODE_NUMLOCKCLEAR, 69},
                  {SDL_SCANCODE_CAPSLOCK, 58},
                  {SDL_SCANCODE_NONUSBACKSLASH, 86},
              };
              for (const auto& c : cases) {
                key(c.sc, true);
                EXPECT_EQ(KEYDOWN(c.code), 1) << "scancode " << c.sc;
                key(c.sc, false);
                EXPECT_EQ(KEYDOWN(c.code), 0) << "scancode " << c.sc;
              }
              // A key without a code (F24) records nothing.
              FLUSHKEYS();
              key(SDL_SCANCODE_F24, true);
              int down = 0;
              for (int code = 0; code < 256; ++code) down += KEYDOWN(code);
              EXPECT_EQ(down, 0);
              EXPECT_EQ(GETKEY(), 0);
            }),
            std::vector<std::string>{"info:Program has ended"});
}

TEST(InputKeys, HitsCountPressesNotRepeats) {
  run([] {
    key(SDL_SCANCODE_A, true);
    for (int i = 0; i < 3; ++i) key(SDL_SCANCODE_A, true, true);  // auto-repeat
    EXPECT_EQ(KEYDOWN(30), 1);
    EXPECT_EQ(KEYHIT(30), 1);
    key(SDL_SCANCODE_A, false);
    EXPECT_EQ(KEYDOWN(30), 0);
    for (int i = 0; i < 3; ++i) tap(SDL_SCANCODE_A);
    EXPECT_EQ(KEYHIT(30), 3);
    EXPECT_EQ(KEYHIT(30), 0);
    // Codes outside the tables give 0.
    EXPECT_EQ(KEYDOWN(-1), 0);
    EXPECT_EQ(KEYHIT(256), 0);
  });
}

TEST(InputKeys, QueueKeepsTheFirst32Presses) {
  run([] {
    // 26 letters, 10 digits, then 4 more: 40 presses.
    std::vector<SDL_Scancode> keys;
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) keys.push_back(static_cast<SDL_Scancode>(s));
    for (SDL_Scancode s :
         {SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET})
      keys.push_back(s);
    for (SDL_Scancode s : keys) tap(s);
    std::string got;
    while (int c = GETKEY()) got += static_cast<char>(c);
    EXPECT_EQ(got, "abcdefghijklmnopqrstuvwxyz123456");
    EXPECT_EQ(KEYHIT(13), 1);  // '=' was counted though not queued
  });
}

TEST(InputKeys, FlushKeepsHeldKeysDown) {
  run([] {
    key(SDL_SCANCODE_B, true);
    FLUSHKEYS();
    EXPECT_EQ(KEYDOWN(48), 1);
    EXPECT_EQ(KEYHIT(48), 0);
    EXPECT_EQ(GETKEY(), 0);
    key(SDL_SCANCODE_B, true, true);
    EXPECT_EQ(KEYHIT(48), 0);
    key(SDL_SCANCODE_B, false);
    key(SDL_SCANCODE_B, true);
    EXPECT_EQ(KEYHIT(48), 1);
  });
}

TEST(InputKeys, CharactersUnderModifiers) {
  run([] {
    struct {
      std::vector<SDL_Scancode> held;
      SDL_Scancode sc;
      int expected;
    } cases[] = {
        {{}, SDL_SCANCODE_A, 'a'},
        {{SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_A, 'A'},
        {{SDL_SCANCODE_RSHIFT}, SDL_SCANCODE_A, 'A'},
        {{SDL_SCANCODE_CAPSLOCK}, SDL_SCANCODE_A, 'a'},
        {{SDL_SCANCODE_LCTRL}, SDL_SCANCODE_A, 1},
        {{SDL_SCANCODE_RCTRL, SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_Z, 26},
        {{SDL_SCANCODE_LALT}, SDL_SCANCODE_A, 'a'},
        {{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RALT}, SDL_SCANCODE_A, 0},
        {{SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_1, '!'},
        {{SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_GRAVE, '~'},
        {{SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_6, 30},
        {{SDL_SCANCODE_LCTRL}, SDL_SCANCODE_LEFTBRACKET, 27},
        {{SDL_SCANCODE_LCTRL}, SDL_SCANCODE_BACKSPACE, 127},
        {{SDL_SCANCODE_LCTRL}, SDL_SCANCODE_1, 0},
        {{}, SDL_SCANCODE_RETURN, 13},
        {{}, SDL_SCANCODE_ESCAPE, 27},
        {{}, SDL_SCANCODE_SPACE, ' '},
        {{}, SDL_SCANCODE_F1, 0},
        {{}, SDL_SCANCODE_RCTRL, 0},
        {{}, SDL_SCANCODE_KP_7, 0},
        {{}, SDL_SCANCODE_KP_PLUS, '+'},
        {{}, SDL_SCANCODE_KP_ENTER, 13},
        {{SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_KP_DIVIDE, '?'},
        {{}, SDL_SCANCODE_HOME, 1},
        {{}, SDL_SCANCODE_END, 2},
        {{}, SDL_SCANCODE_INSERT, 3},
        {{}, SDL_SCANCODE_DELETE, 4},
        {{}, SDL_SCANCODE_PAGEUP, 5},
        {{SDL_SCANCODE_LCTRL}, SDL_SCANCODE_PAGEDOWN, 6},
        {{SDL_SCANCODE_LSHIFT}, SDL_SCANCODE_UP, 28},
        {{}, SDL_SCANCODE_DOWN, 29},
        {{}, SDL_SCANCODE_RIGHT, 30},
        {{}, SDL_SCANCODE_LEFT, 31},
    };
    for (const auto& c : cases) {
      for (SDL_Scancode h : c.held) key(h, true);
      tap(c.sc);
      for (int i = 0; i < static_cast<int>(c.held.size()); ++i) GETKEY();  // the modifiers' own presses
      EXPECT_EQ(GETKEY(), c.expected) << "scancode " << c.sc << " with " << c.held.size() << " held";
      for (SDL_Scancode h : c.held) key(h, false);
      FLUSHKEYS();
    }
    // Shift has no character of its own: Shift then A gives 0, then 'A'.
    key(SDL_SCANCODE_LSHIFT, true);
    tap(SDL_SCANCODE_A);
    EXPECT_EQ(GETKEY(), 0);
    EXPECT_EQ(GETKEY(), 'A');
    key(SDL_SCANCODE_LSHIFT, false);
    FLUSHKEYS();
    // The modifiers are those held when the key went down, not when the program takes the press:
    // a quick Shift+A typed while the program was busy is 'A', and a plain B with Control held by
    // the time it is taken is still 'b'; WaitKey agrees.
    key(SDL_SCANCODE_LSHIFT, true);
    tap(SDL_SCANCODE_A);
    key(SDL_SCANCODE_LSHIFT, false);
    tap(SDL_SCANCODE_B);
    key(SDL_SCANCODE_LCTRL, true);
    EXPECT_EQ(GETKEY(), 0);
    EXPECT_EQ(GETKEY(), 'A');
    EXPECT_EQ(GETKEY(), 'b');
    key(SDL_SCANCODE_LCTRL, false);
    key(SDL_SCANCODE_RSHIFT, true);
    tap(SDL_SCANCODE_C);
    key(SDL_SCANCODE_RSHIFT, false);
    EXPECT_EQ(routine<IntFn>("%WaitKey")(), 'C');
  });
}

TEST(InputMouse, ButtonsQueueHitsAndFlush) {
  run([] {
    auto mouseDown = routine<IntIntFn>("%MouseDown%button");
    auto mouseHit = routine<IntIntFn>("%MouseHit%button");
    auto getMouse = routine<IntFn>("%GetMouse");
    auto flushMouse = routine<VoidFn>("FlushMouse");
    button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(mouseDown(1), 1);
    button(SDL_BUTTON_LEFT, false);
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_RIGHT, false);
    button(SDL_BUTTON_X1, true);  // not one of the three buttons
    button(SDL_BUTTON_MIDDLE, true);
    EXPECT_EQ(mouseDown(1), 0);
    EXPECT_EQ(mouseDown(3), 1);
    EXPECT_EQ(getMouse(), 1);
    EXPECT_EQ(getMouse(), 2);
    EXPECT_EQ(getMouse(), 3);
    EXPECT_EQ(getMouse(), 0);
    EXPECT_EQ(mouseHit(2), 1);
    EXPECT_EQ(mouseHit(2), 0);
    button(SDL_BUTTON_LEFT, true);
    flushMouse();
    EXPECT_EQ(mouseHit(1), 0);
    EXPECT_EQ(getMouse(), 0);
    EXPECT_EQ(mouseDown(1), 1);
  });
}

TEST(InputWaits, ReturnTheNextPress) {
  run([] {
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_LSHIFT, false);
    key(SDL_SCANCODE_F5, true);
    tap(SDL_SCANCODE_K);
    EXPECT_EQ(routine<IntFn>("%WaitKey")(), 'k');  // Shift and F5 have no character: skipped
    EXPECT_EQ(GETKEY(), 0);
    button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(routine<IntFn>("%WaitMouse")(), 2);
    EXPECT_EQ(routine<IntIntFn>("%WaitJoy%port=0")(3), 0);  // no joystick there: at once
  });
}

// The start-up display is a 400 x 300 window: positions arrive as they are, clamped to the display.
TEST(InputMouse, PositionsWheelAndSpeeds) {
  run([] {
    motion(123, 45);
    EXPECT_EQ(MOUSEX(), 123);
    EXPECT_EQ(MOUSEY(), 45);
    motion(-20, 5000);  // the pointer left the window with a button held
    EXPECT_EQ(MOUSEX(), 0);
    EXPECT_EQ(MOUSEY(), 299);
    // The wheel: 120 units a notch.
    struct {
      float notches;
      int z;
    } steps[] = {{1, 1}, {-1, 0}, {0.5f, 0}, {-1.5f, -1}, {3, 2}};
    for (const auto& s : steps) {
      wheel(s.notches);
      EXPECT_EQ(MOUSEZ(), s.z) << s.notches;
    }
    // Speeds compare with the value each last reported; MoveMouse hides its own jump.
    auto xSpeed = routine<IntFn>("%MouseXSpeed");
    auto zSpeed = routine<IntFn>("%MouseZSpeed");
    motion(10, 10);
    EXPECT_EQ(xSpeed(), 10);
    motion(30, 10);
    EXPECT_EQ(MOUSEX(), 30);
    EXPECT_EQ(xSpeed(), 20);
    EXPECT_EQ(xSpeed(), 0);
    EXPECT_EQ(zSpeed(), 2);
    EXPECT_EQ(zSpeed(), 0);
    routine<VoidIntIntFn>("MoveMouse%x%y")(100, 100);
    EXPECT_EQ(MOUSEX(), 100);
    EXPECT_EQ(xSpeed(), 0);
    EXPECT_EQ(routine<IntFn>("%MouseYSpeed")(), 0);
  });
}

// A scaled window whose client area is 800 x 600 showing a 400 x 300 display.
TEST(InputMouse, ScaledWindowMapsClientToDisplay) {
  run([] {
    routine<GraphicsFn>("Graphics%width%height%depth=0%mode=0")(400, 300, 0, 3);
    SDL_SetWindowSize(currentPlatform->window, 800, 600);
    motion(799, 599);
    EXPECT_EQ(MOUSEX(), 399);
    EXPECT_EQ(MOUSEY(), 299);
    motion(1, 3);
    EXPECT_EQ(MOUSEX(), 0);
    EXPECT_EQ(MOUSEY(), 1);
    // MoveMouse places the system cursor at client (400, 300); its motion comes back as (200, 150).
    routine<VoidIntIntFn>("MoveMouse%x%y")(200, 150);
    int x, y;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    motion(0, 0);
    EXPECT_EQ(MOUSEX(), 0);
    routine<VoidIntIntFn>("MoveMouse%x%y")(200, 150);
    EXPECT_EQ(MOUSEX(), 200);
    EXPECT_EQ(MOUSEY(), 150);
  });
}

// Full screen: the mouse moves by relative motion and stops at the display's edges.
TEST(InputAcquired, FullScreenMouseIsClampedToTheDisplay) {
  auto events = run([] {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    routine<GraphicsFn>("Graphics%width%height%depth=0%mode=0")(mode.w, mode.h, 32, 1);
    ASSERT_EQ(platformState.graphicsMode, kFullScreen);
    EXPECT_EQ(MOUSEX(), 0);
    motion(0, 0, 50, 20);
    motion(0, 0, 25, 5);
    EXPECT_EQ(MOUSEX(), 75);
    EXPECT_EQ(MOUSEY(), 25);
    motion(0, 0, -500, 100000);
    EXPECT_EQ(MOUSEX(), 0);
    EXPECT_EQ(MOUSEY(), mode.h - 1);
    motion(0, 0, 100000, 0);
    EXPECT_EQ(MOUSEX(), mode.w - 1);
    wheel(2);
    EXPECT_EQ(MOUSEZ(), 2);
    // Leaving full screen clears the state: the mouse starts again at (0, 0).
    routine<GraphicsFn>("Graphics%width%height%depth=0%mode=0")(400, 300, 0, 2);
    EXPECT_EQ(MOUSEX(), 0);
    EXPECT_EQ(MOUSEZ(), 0);
  });
  EXPECT_EQ(events, std::vector<std::string>{"info:Program has ended"});
}

bool reachedAfterWait = false;

TEST(InputWaits, EndQuietlyWhenTheProgramMustEnd) {
  reachedAfterWait = false;
  auto events = run([] {
    runtimeGetRuntime()->asyncEnd();
    routine<IntFn>("%WaitKey")();
    reachedAfterWait = true;
  });
  EXPECT_FALSE(reachedAfterWait);
  EXPECT_TRUE(events.empty());
}

// Acquired mode (full screen) reads buffered key transitions and relative mouse data; switching in or
// out clears every device.
TEST(InputAcquired, SwitchingClearsStateAndKeysAreBuffered) {
  run([] {
    key(SDL_SCANCODE_C, true);
    button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(KEYDOWN(46), 1);
    InputDriver* d = currentPlatform->input;
    d->acquireAll();
    EXPECT_EQ(KEYDOWN(46), 0);
    EXPECT_EQ(KEYHIT(46), 0);
    // 40 transitions between two reads: the 32 the buffer holds are applied, the rest are lost.
    for (int i = 0; i < 20; ++i) tap(SDL_SCANCODE_D);
    EXPECT_EQ(KEYHIT(32), 16);
    key(SDL_SCANCODE_E, true);
    key(SDL_SCANCODE_E, true, true);
    EXPECT_EQ(KEYDOWN(18), 1);
    EXPECT_EQ(KEYHIT(18), 1);
    // Mouse buttons are sampled: a press and release between two reads is not seen.
    auto mouseHit = routine<IntIntFn>("%MouseHit%button");
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(mouseHit(2), 0);
    button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(mouseHit(2), 1);
    d->unacquireAll();
    EXPECT_EQ(KEYDOWN(18), 0);
    EXPECT_EQ(routine<IntIntFn>("%MouseDown%button")(2), 0);
  });
}

struct VirtualStick {
  int index;
  SDL_Joystick* handle;
};

VirtualStick attach(SDL_JoystickType type) {
  int index = SDL_JoystickAttachVirtual(type, 3, 32, 0);
  return {index, SDL_JoystickOpen(index)};
}

// Waits out the 3 ms poll interval so that the next query reads the hardware again.
void nextPoll() { SDL_Delay(5); }

float joyX(int port) { return routine<FloatIntFn>("#JoyX%port=0")(port); }

TEST(InputJoysticks, TypesAxesButtonsAndPorts) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  static VirtualStick pad, stick;
  pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  stick = attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  run([] {
    auto joyType = routine<IntIntFn>("%JoyType%port=0");
    EXPECT_EQ(joyType(0), 1);
    EXPECT_EQ(joyType(1), 2);
    EXPECT_EQ(joyType(2), 0);
    EXPECT_EQ(joyType(-1), 0);
    // Axes through the 0..65535 scale.
    struct {
      int16_t value;
      float expected;
    } axes[] = {{-32768, -1.0f}, {-1, -0.0000153f}, {32767, 1.0f}};
    for (const auto& a : axes) {
      SDL_JoystickSetVirtualAxis(pad.handle, 0, a.value);
      nextPoll();
      EXPECT_NEAR(joyX(0), a.expected, 2e-7) << a.value;
    }
    SDL_JoystickSetVirtualAxis(pad.handle, 1, 9830);      // about 0.30
    SDL_JoystickSetVirtualAxis(pad.handle, 2, 11141);     // about 0.34
    SDL_JoystickSetVirtualAxis(stick.handle, 0, -16384);  // -0.5
    nextPoll();
    EXPECT_EQ(routine<IntIntFn>("%JoyYDir%port=0")(0), 0);
    EXPECT_EQ(routine<IntIntFn>("%JoyZDir%port=0")(0), 1);
    EXPECT_EQ(routine<IntIntFn>("%JoyXDir%port=0")(1), -1);
    EXPECT_NEAR(routine<FloatIntFn>("#JoyZ%port=0")(0), 0.34f, 1e-4);
    // Buttons 1-31 are SDL buttons 0-30; the 32nd is never read.
    auto joyDown = routine<IntIntIntFn>("%JoyDown%button%port=0");
    auto joyHit = routine<IntIntIntFn>("%JoyHit%button%port=0");
    auto getJoy = routine<IntIntFn>("%GetJoy%port=0");
    SDL_JoystickSetVirtualButton(pad.handle, 0, 1);
    SDL_JoystickSetVirtualButton(pad.handle, 30, 1);
    SDL_JoystickSetVirtualButton(pad.handle, 31, 1);
    nextPoll();
    EXPECT_EQ(joyDown(1, 0), 1);
    EXPECT_EQ(joyDown(31, 0), 1);
    EXPECT_EQ(joyDown(32, 0), 0);
    EXPECT_EQ(joyDown(1, 1), 0);
    EXPECT_EQ(getJoy(0), 1);
    EXPECT_EQ(getJoy(0), 31);
    EXPECT_EQ(getJoy(0), 0);
    EXPECT_EQ(joyHit(1, 0), 1);
    SDL_JoystickSetVirtualButton(stick.handle, 5, 1);
    nextPoll();
    EXPECT_EQ(routine<IntIntFn>("%WaitJoy%port=0")(1), 6);
    // Ports outside the list give 0 without touching anything.
    EXPECT_EQ(joyX(5), 0.0f);
    EXPECT_EQ(joyX(-1), 0.0f);
    EXPECT_EQ(joyDown(1, 2), 0);
    EXPECT_EQ(getJoy(7), 0);
    routine<VoidFn>("FlushJoy")();
    EXPECT_EQ(joyHit(31, 0), 0);
    EXPECT_EQ(joyDown(31, 0), 1);
  });
  SDL_JoystickClose(pad.handle);
  SDL_JoystickClose(stick.handle);
  SDL_JoystickDetachVirtual(stick.index);
  SDL_JoystickDetachVirtual(pad.index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// An unplugged joystick keeps its port and reads centred with nothing down; plugged in again it is
// acquired anew, and a button held then counts as a new press.
TEST(InputJoysticks, LossAndReacquire) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  static VirtualStick pad;
  pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  run([] {
    auto joyDown = routine<IntIntIntFn>("%JoyDown%button%port=0");
    auto joyHit = routine<IntIntIntFn>("%JoyHit%button%port=0");
    SDL_JoystickSetVirtualAxis(pad.handle, 0, 32767);
    SDL_JoystickSetVirtualButton(pad.handle, 2, 1);
    nextPoll();
    EXPECT_EQ(joyDown(3, 0), 1);
    EXPECT_EQ(joyHit(3, 0), 1);
    EXPECT_NEAR(joyX(0), 1.0f, 1e-6);
    SDL_JoystickClose(pad.handle);
    SDL_JoystickDetachVirtual(pad.index);
    nextPoll();
    EXPECT_EQ(joyDown(3, 0), 0);
    EXPECT_EQ(joyX(0), 0.0f);
    EXPECT_EQ(routine<IntIntFn>("%JoyType%port=0")(0), 1);
    pad.index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 32, 0);
    nextPoll();
    EXPECT_EQ(joyDown(3, 0), 0);  // re-acquired: the new device is ours again
    pad.handle = SDL_JoystickOpen(pad.index);
    SDL_JoystickSetVirtualButton(pad.handle, 2, 1);
    nextPoll();
    EXPECT_EQ(joyDown(3, 0), 1);
    EXPECT_EQ(joyHit(3, 0), 1);
  });
  SDL_JoystickClose(pad.handle);
  SDL_JoystickDetachVirtual(pad.index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
