// KeyDown and MouseX with an empty event queue: each call pumps the window's events, so the figure to
// beat is a bare SDL_PumpEvents. Target: at most 1.5 times its cost. The commands are called through
// their registered addresses inside a running program, as compiled code calls them.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

struct SilentDebugger : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

std::map<std::string, intptr_t> symbols;
constexpr int kCalls = 50000;

template <typename F>
double nsPerCall(F f) {
  for (int i = 0; i < kCalls / 10; ++i) f();  // warm up
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) f();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / kCalls;
}

volatile int sink;

void program() {
  auto keyDown = reinterpret_cast<int (*)(int)>(symbols["%KeyDown%key"]);
  auto mouseX = reinterpret_cast<int (*)()>(symbols["%MouseX"]);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Rounds interleave the four figures; each keeps its best round (the machine is shared).
  double pump = 1e30, poll = 1e30, key = 1e30, mouse = 1e30;
  SDL_Event e;
  for (int round = 0; round < 5; ++round) {
    pump = std::min(pump, nsPerCall([] { SDL_PumpEvents(); }));
    poll = std::min(poll, nsPerCall([&] { sink = SDL_PollEvent(&e); }));
    key = std::min(key, nsPerCall([&] { sink = keyDown(30); }));
    mouse = std::min(mouse, nsPerCall([&] { sink = mouseX(); }));
  }
  std::printf("SDL_PumpEvents      %8.1f ns/call\n", pump);
  std::printf("SDL_PollEvent       %8.1f ns/call  ratio %.2f (for reference)\n", poll, poll / pump);
  std::printf("KeyDown             %8.1f ns/call  ratio %.2f (target <= 1.5)\n", key, key / pump);
  std::printf("MouseX              %8.1f ns/call  ratio %.2f (target <= 1.5)\n", mouse, mouse / pump);
}

}  // namespace

int main() {
  krandle::HostRuntime* rt = runtimeGetRuntime();
  while (const char* d = rt->nextSym()) symbols[d] = rt->symValue(d);
  SilentDebugger debugger;
  rt->execute(program, "", &debugger, false, 0);
  return 0;
}
