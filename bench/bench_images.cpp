// Image routines against their baselines, in one run of one process:
//  - DrawImage of 32 x 32 masked sprites into a 640 x 480 back buffer against SDL_BlitSurface with a
//    colour key on the same pixels; DrawBlock against SDL's solid blit; at 32 and 16 bits;
//  - ImagesCollide of two 64 x 64 frames against a naive per-pixel comparison;
//  - LoadImage of a 1024 x 1024 PNG against FreeImage's decode alone.
// Targets: masked and solid blits >= 1.5 x SDL; ImagesCollide >= 10 x the naive loop; LoadImage <= 1.3 x
// the bare decode.
#include <FreeImage.h>
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "canvas_view.h"
#include "gfx/canvas.h"
#include "gfx/collision_mask.h"
#include "gfx/graphics.h"
#include "gfx/picture_loader.h"
#include "gfx/pixel_format.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best time of several rounds of `reps` calls, in nanoseconds per call.
double timeIt(int rounds, int reps, const std::function<void(int)>& f) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    auto t = Clock::now();
    for (int i = 0; i < reps; ++i) f(i);
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t).count() / reps;
    if (ns < best) best = ns;
  }
  return best;
}

struct Placement {
  int x, y;
};

void benchBlits(int depth) {
  const PixelFormat format = pixelFormatForDepth(depth);
  Canvas back(nullptr, 640, 480, format, 0);
  Canvas sprite(nullptr, 32, 32, format, 0);
  // A round sprite: about a fifth of the pixels are the mask colour (black), like a typical game sprite.
  std::mt19937 rng(1);
  sprite.lock();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 16;
      const uint32_t c = dx * dx + dy * dy < 16 * 16 ? (rng() | 0x00404040u) & 0x00FFFFFFu : 0;
      sprite.writePixelFast(x, y, c);
    }
  sprite.unlock();
  SDL_Surface* sb = viewOf(back);
  SDL_Surface* ss = viewOf(sprite);

  // Positions over the whole buffer, a few of them clipped at its edges.
  std::vector<Placement> at(4096);
  for (auto& p : at) p = {static_cast<int>(rng() % 660) - 10, static_cast<int>(rng() % 500) - 10};
  const int reps = 20000, rounds = 9;

  auto ours = [&](bool solid) {
    return timeIt(rounds, reps, [&](int i) {
      const Placement& p = at[i & 4095];
      back.blit(p.x, p.y, sprite, 0, 0, 32, 32, solid);
    });
  };
  auto sdl = [&](bool keyed) {
    SDL_SetColorKey(ss, keyed ? SDL_TRUE : SDL_FALSE, 0);
    return timeIt(rounds, reps, [&](int i) {
      const Placement& p = at[i & 4095];
      SDL_Rect d{p.x, p.y, 32, 32};
      SDL_BlitSurface(ss, nullptr, sb, &d);
    });
  };
  const double masked = ours(false), sdlKeyed = sdl(true), solid = ours(true), sdlSolid = sdl(false);
  std::printf(
      "  %2d-bit DrawImage (masked)  %7.1f ns  SDL colour-keyed blit %7.1f ns  %5.2f x SDL (target >= 1.5)\n",
      depth, masked, sdlKeyed, sdlKeyed / masked);
  std::printf(
      "  %2d-bit DrawBlock (solid)   %7.1f ns  SDL solid blit        %7.1f ns  %5.2f x SDL (target >= 1.5)\n",
      depth, solid, sdlSolid, sdlSolid / solid);
  std::printf("         sprites per second: DrawImage %.0f, DrawBlock %.0f\n", 1e9 / masked, 1e9 / solid);
  SDL_FreeSurface(ss);
  SDL_FreeSurface(sb);
}

void benchCollide() {
  // Two 64 x 64 checkerboards: where they overlap with an odd offset no pixels meet, so both tests scan
  // the whole overlap (their worst case).
  const int n = 64, pitch = collision::maskPitch(n);
  std::vector<uint32_t> pa(n * n), pb(n * n), ma(pitch * n), mb(pitch * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) pa[y * n + x] = pb[y * n + x] = ((x + y) & 1) ? 0x00FFFFFFu : 0;
  auto solidA = [&](int x, int y) { return (pa[y * n + x] & 0xFFFFFF) != 0; };
  auto solidB = [&](int x, int y) { return (pb[y * n + x] & 0xFFFFFF) != 0; };
  collision::computeMaskWords(ma.data(), pitch, n, 0, 0, n, n, solidA);
  collision::computeMaskWords(mb.data(), pitch, n, 0, 0, n, n, solidB);
  std::vector<Placement> offsets;
  for (int dy = -20; dy <= 20; ++dy)
    for (int dx = -21; dx <= 21; ++dx)
      if ((dx + dy) & 1) offsets.push_back({dx, dy});
  volatile int hits = 0;
  const int reps = 4000, rounds = 9;
  const double ours = timeIt(rounds, reps, [&](int i) {
    const Placement& o = offsets[i % offsets.size()];
    if (!collision::boxesOverlap(0, 0, n, n, o.x, o.y, n, n)) return;
    hits = hits + collision::masksCollide({ma.data(), pitch, n, n, 0, 0}, {mb.data(), pitch, n, n, o.x, o.y});
  });
  const double naive = timeIt(rounds, reps, [&](int i) {
    const Placement& o = offsets[i % offsets.size()];
    const int x0 = std::max(0, o.x), x1 = std::min(n, o.x + n), y0 = std::max(0, o.y),
              y1 = std::min(n, o.y + n);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (solidA(x, y) && solidB(x - o.x, y - o.y)) {
          hits = hits + 1;
          return;
        }
  });
  std::printf(
      "  ImagesCollide 64 x 64       %7.1f ns  naive per-pixel loop  %7.1f ns  %5.2f x naive (target >= "
      "10)\n",
      ours, naive, naive / ours);
}

void benchLoad() {
  const std::string path = "/tmp/krandle_bench_" + std::to_string(getpid()) + ".png";
  FIBITMAP* dib = FreeImage_Allocate(1024, 1024, 24);
  std::mt19937 rng(3);
  for (int y = 0; y < 1024; ++y) {
    BYTE* row = FreeImage_GetScanLine(dib, y);
    for (int x = 0; x < 1024; ++x) {
      row[x * 3 + 0] = static_cast<BYTE>(x ^ y);
      row[x * 3 + 1] = static_cast<BYTE>((x * y) >> 6);
      row[x * 3 + 2] = static_cast<BYTE>((rng() & 7) + y);
    }
  }
  FreeImage_Save(FIF_PNG, dib, path.c_str(), 0);
  FreeImage_Unload(dib);

  Graphics g(640, 480, pixelFormatXRGB32(), true, 60);
  const double ours = timeIt(7, 3, [&](int) { g.freeCanvas(loadPictureCanvas(g, path.c_str(), 0)); });
  const double bare = timeIt(7, 3, [&](int) { FreeImage_Unload(FreeImage_Load(FIF_PNG, path.c_str(), 0)); });
  std::printf(
      "  LoadImage 1024 x 1024 PNG   %7.2f ms  FreeImage decode alone %6.2f ms  %5.2f x decode (target <= "
      "1.3)\n",
      ours / 1e6, bare / 1e6, ours / bare);
  unlink(path.c_str());
}

}  // namespace

int main() {
  std::printf("bench_images\n");
  benchBlits(32);
  benchBlits(16);
  benchCollide();
  benchLoad();
  return 0;
}
