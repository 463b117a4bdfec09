// Presenting frames in a real X window: Flip of a changed frame against a bare SDL_UpdateWindowSurface
// of a window of the same size, in one process, one run. Windows take the desktop's 32-bit format; full
// screen takes the depth asked for: 1024 x 768 is the screen's own mode (a real mode switch), 640 x 480
// is not a mode of the screen and shows through desktop full screen (the renderer path, scaled and
// letter-boxed). Without a DISPLAY the benchmark runs itself again under xvfb-run on a 1024 x 768 x 24
// screen. Ratio: our time / the bare update's time (the target is at most 1.2 x).
#include <SDL.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "bench_symbols.h"
#include "best_times.h"
#include "gfx/graphics.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"

namespace {

// Microseconds per call, best of 5 rounds.
template <size_t N>
std::array<double, N> timeAll(int reps, const std::array<std::function<void()>, N>& fs) {
  return bestTimes<std::micro, N>(5, reps, fs);
}

struct {
  void (*graphics)(int, int, int, int);
  void (*endGraphics)();
  void (*flip)(int);
  void (*clsColor)(int, int, int);
  void (*cls)();
} cmd;

struct Case {
  int width, height, depth, mode;
  const char* what;
};

void benchFrames() {
  const Case cases[] = {
      {640, 480, 0, 2, "window 640 x 480 (32-bit desktop)"},
      {1024, 768, 0, 2, "window 1024 x 768 (32-bit desktop)"},
      {1024, 768, 16, 1, "full screen 1024 x 768 x 16"},
      {1024, 768, 32, 1, "full screen 1024 x 768 x 32"},
      {640, 480, 16, 1, "desktop full screen 640 x 480 x 16"},
      {640, 480, 32, 1, "desktop full screen 640 x 480 x 32"},
  };
  // The baselines first: a window of each size whose surface holds a frame, timed while nothing covers
  // it (an X server skips what is hidden). They are all made before any display opens: an X server
  // without a window manager may never report a window mapped that is shown after another window was
  // full screen, and SDL waits for that report.
  double base[std::size(cases)] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SDL_Window* bare = SDL_CreateWindow("bare", 0, 0, c.width, c.height, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = bare ? SDL_GetWindowSurface(bare) : nullptr;
    if (surface) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 20, 60, 120));
      base[i] = timeAll<1>(5, {[&] { SDL_UpdateWindowSurface(bare); }})[0];
    }
    if (bare) SDL_DestroyWindow(bare);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    cmd.graphics(c.width, c.height, c.depth, c.mode);
    Graphics* g = currentPlatform->graphics;
    cmd.clsColor(20, 60, 120);
    cmd.cls();
    // Every Flip presents a changed frame (a window shows only what changed since it last showed).
    auto [ours] = timeAll<1>(5, {[&] {
                               g->backBuffer->touch();
                               cmd.flip(0);
                             }});
    if (base[i] > 0)
      std::printf("  %-40s Flip %9.1f us  SDL_UpdateWindowSurface %9.1f us  %5.2f x the time\n", c.what, ours,
                  base[i], ours / base[i]);
    else
      std::printf("  %-40s Flip %9.1f us  (no baseline window)\n", c.what, ours);
    cmd.endGraphics();
  }
}

}  // namespace

int main(int, char** argv) {
  if (!std::getenv("DISPLAY")) {
    // A screen of our own; xvfb-run sets DISPLAY for the second run.
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24 -nolisten tcp", argv[0],
           static_cast<char*>(nullptr));
    std::perror("bench_present: xvfb-run");
    return 1;
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  krandle::HostRuntime* host = runtimeGetRuntime();
  auto symbols = walkSymbols(host);
  if (!lookUp(symbols, cmd.graphics, "Graphics%width%height%depth=0%mode=0") ||
      !lookUp(symbols, cmd.endGraphics, "EndGraphics") || !lookUp(symbols, cmd.flip, "Flip%vwait=1") ||
      !lookUp(symbols, cmd.clsColor, "ClsColor%red%green%blue") || !lookUp(symbols, cmd.cls, "Cls"))
    return 1;
  std::printf("Flip in a real X window\n");
  QuietDebugger debugger;
  host->execute(benchFrames, "", &debugger, false, 0);
  return 0;
}
