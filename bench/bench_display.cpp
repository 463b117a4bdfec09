// Display routines against their baselines, in one run of one process, for 16- and 32-bit buffers:
//  - Cls of 640 x 480 against memset of the same bytes and SDL_FillRect on the same memory;
//  - solid Rect fills (100 x 80) against SDL_FillRect;
//  - CopyRect of 640 x 480 against memcpy and SDL_BlitSurface between the same buffers;
//  - Line against a plain Bresenham loop of raw stores;
//  - WritePixelFast per pixel against a raw store loop;
//  - the WritePixelFast and ReadPixelFast commands, called through the addresses a host gets from the
//    symbol walk as compiled code calls them, inside a real run, against the same raw stores.
// Targets: fills and solid copies >= 1.0 x SDL and within 2 x of memset/memcpy; WritePixelFast within
// 3 x of the raw store. Ratios are baseline time / our time for "x SDL" (higher is faster) and our time
// / baseline time for "x memset" and the like (lower is better).
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_symbols.h"
#include "best_times.h"
#include "canvas_view.h"
#include "gfx/canvas.h"
#include "gfx/draw.h"
#include "gfx/pixel_format.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

// Nanoseconds per call, best of 15 rounds.
template <size_t N>
std::array<double, N> timeAll(int reps, const std::array<std::function<void()>, N>& fs) {
  return bestTimes<std::nano, N>(15, reps, fs);
}

volatile uint32_t sink;

void report(const char* what, double ours, const char* baseName, double base, bool higherIsBetter) {
  if (higherIsBetter)
    std::printf("  %-34s %9.1f ns  %-14s %9.1f ns  %5.2f x %s (higher is faster)\n", what, ours, baseName,
                base, base / ours, baseName);
  else
    std::printf("  %-34s %9.1f ns  %-14s %9.1f ns  %5.2f x %s\n", what, ours, baseName, base, ours / base,
                baseName);
}

void benchDepth(int depth) {
  PixelFormat format = pixelFormatForDepth(depth);
  Canvas a(nullptr, 640, 480, format, 0), b(nullptr, 640, 480, format, 0);
  SDL_Surface* sa = viewOf(a);
  SDL_Surface* sb = viewOf(b);
  const size_t bytes = static_cast<size_t>(a.rowBytes()) * a.height();
  std::printf("%d-bit buffers, 640 x 480\n", depth);
  a.setClsColor(0x102030);
  uint32_t packed = a.clsColor;

  auto [cls, mset, sdlFill] =
      timeAll<3>(200, {[&] { drawCls(a); }, [&] { std::memset(a.pixels(), 0x5A, bytes); },
                       [&] { SDL_FillRect(sa, nullptr, packed); }});
  report("Cls", cls, "memset", mset, false);
  report("Cls", cls, "SDL_FillRect", sdlFill, true);

  a.setColor(0x405060);
  SDL_Rect r{13, 7, 100, 80};
  auto [rect, sdlRect] =
      timeAll<2>(20000, {[&] { drawRect(a, 13, 7, 100, 80, true); }, [&] { SDL_FillRect(sa, &r, a.color); }});
  report("Rect 100 x 80 solid", rect, "SDL_FillRect", sdlRect, true);

  auto [copy, mcpy, sdlBlit] = timeAll<3>(200, {[&] { a.blit(0, 0, b, 0, 0, 640, 480, true); },
                                                [&] { std::memcpy(a.pixels(), b.pixels(), bytes); },
                                                [&] { SDL_BlitSurface(sb, nullptr, sa, nullptr); }});
  report("CopyRect 640 x 480", copy, "memcpy", mcpy, false);
  report("CopyRect 640 x 480", copy, "SDL_BlitSurface", sdlBlit, true);

  b.setMaskColor(0);
  SDL_Surface* keyedView = viewOf(b);
  SDL_SetColorKey(keyedView, SDL_TRUE, 0);
  auto [keyed, sdlKeyed] = timeAll<2>(200, {[&] { a.blit(0, 0, b, 0, 0, 640, 480, false); },
                                            [&] { SDL_BlitSurface(keyedView, nullptr, sa, nullptr); }});
  SDL_FreeSurface(keyedView);
  report("masked copy 640 x 480", keyed, "SDL keyed blit", sdlKeyed, true);

  // Lines: a fan of 64 lines across the buffer, against plain Bresenham stores of the same pixels.
  const int bpp = format.bytesPerPixel;
  auto lines = [&] {
    for (int i = 0; i < 64; ++i) drawLine(a, 0, i * 7, 639, 479 - i * 7);
  };
  auto rawLines = [&] {
    for (int i = 0; i < 64; ++i) {
      int x = 0, y = i * 7, dx = 639, dy = 479 - 2 * i * 7, sy = dy < 0 ? -1 : 1, ady = dy < 0 ? -dy : dy;
      int err = -dx;
      uint8_t* p = a.pixels() + y * a.rowBytes();
      for (int k = 0; k <= dx; ++k, ++x) {
        storePixel(p + x * bpp, bpp, packed);
        err += 2 * ady;
        if (err >= 0) p += sy * a.rowBytes(), err -= 2 * dx;
      }
    }
  };
  auto [line, rawLine] = timeAll<2>(200, {lines, rawLines});
  report("Line x 64 (640 px each)", line, "raw Bresenham", rawLine, false);

  // WritePixelFast over the whole buffer, per pixel (ARGB converted by the format's plot routine),
  // against raw stores of the same values with no conversion.
  a.lock();
  auto fast = [&] {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) a.writePixelFast(x, y, static_cast<uint32_t>(x * y));
  };
  auto stores = [&] {
    for (int y = 0; y < 480; ++y) {
      uint8_t* row = a.pixels() + y * a.rowBytes();
      for (int x = 0; x < 640; ++x) storePixel(row + x * bpp, bpp, static_cast<uint32_t>(x * y));
    }
  };
  auto [wpf, raw] = timeAll<2>(20, {fast, stores});
  a.unlock();
  report("WritePixelFast per pixel", wpf / (640 * 480), "raw store", raw / (640 * 480), false);
  sink = a.pixels()[5];
  SDL_FreeSurface(sa);
  SDL_FreeSurface(sb);
}

// The pixel commands as compiled code calls them: one call per pixel over 640 x 480 of a locked back
// buffer of a full-screen display (a window takes the desktop format whatever the depth).
struct {
  void (*graphics)(int, int, int, int);
  void (*lockBuffer)(int);
  void (*unlockBuffer)(int);
  void (*writePixelFast)(int, int, int, int);
  int (*readPixelFast)(int, int, int);
} cmd;

void benchCommands() {
  for (int depth : {16, 32}) {
    cmd.graphics(1024, 768, depth, 1);  // full screen: the depth asked for
    cmd.lockBuffer(0);
    std::vector<uint8_t> raw(640 * 480 * 4);
    const int bpp = depth / 8;
    uint32_t check = 0;
    auto writes = [&] {
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) cmd.writePixelFast(x, y, x * y, 0);
    };
    auto reads = [&] {
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) check += cmd.readPixelFast(x, y, 0);
    };
    auto stores = [&] {
      for (int y = 0; y < 480; ++y) {
        uint8_t* row = raw.data() + y * 640 * bpp;
        for (int x = 0; x < 640; ++x) storePixel(row + x * bpp, bpp, static_cast<uint32_t>(x * y));
      }
    };
    auto [w, r, s] = timeAll<3>(10, {writes, reads, stores});
    cmd.unlockBuffer(0);
    sink = check + raw[5];
    std::printf("commands on a %d-bit back buffer, 640 x 480 of it\n", depth);
    report("WritePixelFast command per call", w / (640 * 480), "raw store", s / (640 * 480), false);
    report("ReadPixelFast command per call", r / (640 * 480), "raw store", s / (640 * 480), false);
  }
}

}  // namespace

int main() {
  benchDepth(16);
  benchDepth(32);

  krandle::HostRuntime* host = runtimeGetRuntime();
  auto symbols = walkSymbols(host);
  if (!lookUp(symbols, cmd.graphics, "Graphics%width%height%depth=0%mode=0") ||
      !lookUp(symbols, cmd.lockBuffer, "LockBuffer%buffer=0") ||
      !lookUp(symbols, cmd.unlockBuffer, "UnlockBuffer%buffer=0") ||
      !lookUp(symbols, cmd.writePixelFast, "WritePixelFast%x%y%argb%buffer=0") ||
      !lookUp(symbols, cmd.readPixelFast, "%ReadPixelFast%x%y%buffer=0"))
    return 1;
  QuietDebugger debugger;
  host->execute(benchCommands, "", &debugger, false, 0);
  return 0;
}
