// Text drawing: Text of a 40-character string on a 640 x 480 32-bit back buffer, against SDL_ttf's
// TTF_RenderText_Solid of the same string plus a blit onto a surface of the same size; and the cost
// of one StringWidth call.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/strings.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#ifdef KR_HAVE_SDL_TTF
#include <SDL_ttf.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const char* kLine = "The quick brown fox jumps over a lazy do";  // 40 characters
constexpr int kDraws = 200000;

// Returns the address of the last symbol whose declaration equals `declaration`, or 0 when none
// matches; the whole symbol walk runs on each call.
intptr_t routine(const char* declaration) {
  krandle::HostRuntime* h = runtimeGetRuntime();
  intptr_t address = 0;
  while (const char* d = h->nextSym())
    if (std::strcmp(d, declaration) == 0) address = h->symValue(d);
  return address;
}

// Written by program while the runtime executes it, then read by main to print results.
double textPerSecond = 0, widthNs = 0;

// Looks up each command by its full declaration string, so the cast types must match the parameter
// kinds the declaration spells out.
void program() {
  auto strConst = reinterpret_cast<StringObject* (*)(const char*)>(routine("_krStrConst"));
  auto graphics =
      reinterpret_cast<void (*)(int, int, int, int)>(routine("Graphics%width%height%depth=0%mode=0"));
  auto setBuffer = reinterpret_cast<void (*)(int)>(routine("SetBuffer%buffer"));
  auto backBuffer = reinterpret_cast<int (*)()>(routine("%BackBuffer"));
  auto text = reinterpret_cast<void (*)(int, int, StringObject*, int, int)>(
      routine("Text%x%y$text%centre_x=0%centre_y=0"));
  auto stringWidth = reinterpret_cast<int (*)(StringObject*)>(routine("%StringWidth$string"));
  graphics(640, 480, 32, 2);
  setBuffer(backBuffer());
  auto t = Clock::now();
  // Positions vary so the draws don't all hit one spot: x runs 0..299 and y 0..459, e.g. i = 70
  // gives (70, 30). strConst runs on every draw, so its cost is part of the timed rate.
  for (int i = 0; i < kDraws; ++i) text(i % 300, (i * 7) % 460, strConst(kLine), 0, 0);
  textPerSecond = kDraws / secondsSince(t);
  int sum = 0;
  t = Clock::now();
  for (int i = 0; i < kDraws; ++i) sum += stringWidth(strConst(kLine));
  widthNs = secondsSince(t) / kDraws * 1e9;
  // Uses sum so the StringWidth loop has an observable result.
  if (sum == 42) std::puts("");
}

// Prints runtime errors to standard error so a failed command is visible.
struct Silent : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

double ttfPerSecond() {
#ifdef KR_HAVE_SDL_TTF
  // Any setup failure returns 0, which main reports as the baseline being unavailable.
  if (TTF_Init() != 0) return 0;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 12);
  if (!font) return 0;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Color white{255, 255, 255, 255};
  auto t = Clock::now();
  for (int i = 0; i < kDraws; ++i) {
    SDL_Surface* s = TTF_RenderText_Solid(font, kLine, white);
    // Same positions as the Text loop, so both sides draw the same work.
    SDL_Rect at{i % 300, (i * 7) % 460, 0, 0};
    SDL_BlitSurface(s, nullptr, target, &at);
    SDL_FreeSurface(s);
  }
  double rate = kDraws / secondsSince(t);
  SDL_FreeSurface(target);
  TTF_CloseFont(font);
  TTF_Quit();
  return rate;
#else
  return 0;
#endif
}

}  // namespace

int main() {
  Silent d;
  runtimeGetRuntime()->execute(program, "", &d, false, 0);
  double ttf = ttfPerSecond();
  std::printf("Text, 40 characters: %.0f per second\n", textPerSecond);
  // A ratio above 1 means Text outran the SDL_ttf render and blit.
  if (ttf > 0)
    std::printf("SDL_ttf render + blit: %.0f per second; ratio %.2f (target >= 2)\n", ttf,
                textPerSecond / ttf);
  else
    std::printf("SDL_ttf baseline not available\n");
  std::printf("StringWidth, 40 characters: %.1f ns per call\n", widthNs);
  return 0;
}
