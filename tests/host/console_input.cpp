// Input's line editor driven by key events injected into the window's event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/strings.h"
#include "host_support.h"
#include "krandle/host.h"

namespace {

using host_test::routine;

void key(SDL_Scancode sc) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
}

std::vector<SDL_Scancode> keys;
std::string typed;

void program() {
  auto strConst = routine<StringObject*(const char*)>("_krStrConst");
  auto input = routine<StringObject*(StringObject*)>("$Input$prompt=\"\"");
  auto graphics = routine<void(int, int, int, int)>("Graphics%width%height%depth=0%mode=0");
  graphics(400, 300, 0, 2);
  for (SDL_Scancode sc : keys) key(sc);
  StringObject* line = input(strConst("? "));
  typed.assign(view(line));
  releaseString(line);
}

std::string typeLine(std::vector<SDL_Scancode> sequence) {
  keys = std::move(sequence);
  typed = "<not returned>";
  host_test::RecordingDebugger d;
  runtimeGetRuntime()->execute(program, "", &d, true, 0);
  EXPECT_EQ(d.events, std::vector<std::string>{"info:Program has ended"});
  return typed;
}

TEST(ConsoleInput, EditingKeys) {
  // a b, left, c: "acb"; Home, x: "xacb"; End, Backspace: "xac"; Delete at the end does nothing.
  EXPECT_EQ(typeLine({SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_LEFT, SDL_SCANCODE_C, SDL_SCANCODE_HOME,
                      SDL_SCANCODE_X, SDL_SCANCODE_END, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_DELETE,
                      SDL_SCANCODE_RETURN}),
            "xac");
}

TEST(ConsoleInput, EscapeClearsAndUnknownKeysAreIgnored) {
  // Cursor up and down have characters the font does not define: ignored.
  EXPECT_EQ(typeLine({SDL_SCANCODE_Z, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP, SDL_SCANCODE_Q,
                      SDL_SCANCODE_DOWN, SDL_SCANCODE_1, SDL_SCANCODE_RETURN}),
            "q1");
}

}  // namespace
