// One frame of a game, as a game draws it, in frames per second: Cls, a tiled background (TileBlock),
// 300 masked 32 x 32 sprites of an 8-frame animation (DrawImage), 25 rectangles and 25 ovals, 20 lines
// of Text, 50 ImagesCollide tests and Flip (without waiting for the vertical blank), on a full-screen
// display of 640 x 480 x 32 and of 800 x 600 x 16, and in a 640 x 480 window (the desktop's depth),
// with the video driver of the environment (dummy in tools/bench.sh). The commands are called through
// the addresses a host gets from the symbol walk, inside a real run, as compiled code calls them.
//
// Baseline: the same scene drawn the way an SDL2 game draws it, through SDL's renderer with textures
// (a tile texture, a sprite-sheet texture with the colour key, a glyph-sheet texture for text, filled
// and outlined shapes from rectangles and points, a per-pixel collision test on byte masks), on a window
// of the same size, first with SDL's software renderer, then with the default renderer when it is a
// different one. SDL renders into the window's own (desktop) format at both depths. Times are the
// processor time of the process (a frame's share of one core), over rounds that alternate between the
// two sides.
//
// Also the per-call cost of DrawBlock and DrawImage with a 32 x 32 frame, through the commands, against
// SDL_BlitSurface on the same back-buffer memory.
//
// Targets: >= 2 x the frames per second of SDL's software renderer; a frame at 60 Hz costs <= 25 % of
// one core (<= 4.17 ms); DrawBlock 32 x 32 at 32 bits <= 150 ns per call.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_symbols.h"
#include "canvas_view.h"
#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/graphics.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"
#ifdef KR_HAVE_SDL_TTF
#include <SDL_ttf.h>
#endif

namespace {

// Processor time of the whole process in nanoseconds, not the wall clock: "a share of one core" is what
// the frame budget asks, and on a machine shared with other work the wall clock also counts their turns.
double cpuNs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

constexpr int kSprites = 300, kFrames = 8, kSize = 32, kTile = 64;
constexpr int kShapes = 50, kTextLines = 20, kCollisions = 50;
constexpr int kShapeW = 40, kShapeH = 30;
const char* kTextLine = "SCORE 0012345  LIVES 3  LEVEL 7";  // 31 characters

// The commands the scene uses, looked up by their declarations.
struct {
  void (*graphics)(int, int, int, int);
  int (*gfxModeExists)(int, int, int);
  void (*viewport)(int, int, int, int);
  void (*endGraphics)();
  int (*backBuffer)();
  void (*setBuffer)(int);
  void (*flip)(int);
  void (*lockBuffer)(int);
  void (*unlockBuffer)(int);
  void (*writePixelFast)(int, int, int, int);
  void (*color)(int, int, int);
  void (*cls)();
  void (*rect)(int, int, int, int, int);
  void (*oval)(int, int, int, int, int);
  int (*createImage)(int, int, int);
  void (*freeImage)(int);
  int (*imageBuffer)(int, int);
  void (*drawImage)(int, int, int, int);
  void (*drawBlock)(int, int, int, int);
  void (*tileBlock)(int, int, int, int);
  int (*imagesCollide)(int, int, int, int, int, int, int, int);
  void (*text)(int, int, StringObject*, int, int);
  StringObject* (*strConst)(const char*);
} cmd;

bool lookUpAll(const std::map<std::string, intptr_t>& s) {
  return lookUp(s, cmd.graphics, "Graphics%width%height%depth=0%mode=0") &&
         lookUp(s, cmd.gfxModeExists, "%GfxModeExists%width%height%depth") &&
         lookUp(s, cmd.viewport, "Viewport%x%y%width%height") && lookUp(s, cmd.endGraphics, "EndGraphics") &&
         lookUp(s, cmd.backBuffer, "%BackBuffer") && lookUp(s, cmd.setBuffer, "SetBuffer%buffer") &&
         lookUp(s, cmd.flip, "Flip%vwait=1") && lookUp(s, cmd.lockBuffer, "LockBuffer%buffer=0") &&
         lookUp(s, cmd.unlockBuffer, "UnlockBuffer%buffer=0") &&
         lookUp(s, cmd.writePixelFast, "WritePixelFast%x%y%argb%buffer=0") &&
         lookUp(s, cmd.color, "Color%red%green%blue") && lookUp(s, cmd.cls, "Cls") &&
         lookUp(s, cmd.rect, "Rect%x%y%width%height%solid=1") &&
         lookUp(s, cmd.oval, "Oval%x%y%width%height%solid=1") &&
         lookUp(s, cmd.createImage, "%CreateImage%width%height%frames=1") &&
         lookUp(s, cmd.freeImage, "FreeImage%image") &&
         lookUp(s, cmd.imageBuffer, "%ImageBuffer%image%frame=0") &&
         lookUp(s, cmd.drawImage, "DrawImage%image%x%y%frame=0") &&
         lookUp(s, cmd.drawBlock, "DrawBlock%image%x%y%frame=0") &&
         lookUp(s, cmd.tileBlock, "TileBlock%image%x=0%y=0%frame=0") &&
         lookUp(s, cmd.imagesCollide, "%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2") &&
         lookUp(s, cmd.text, "Text%x%y$text%centre_x=0%centre_y=0") && lookUp(s, cmd.strConst, "_krStrConst");
}

// --- The scene's content and geometry, shared by both sides --------------------------------------------

// Frame f of the sprite: a disc whose radius and colours change with the frame; outside it the mask
// colour (black), about a fifth of the cell.
uint32_t spritePixel(int f, int x, int y) {
  const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize, r = kSize - 2 - (f & 3);
  if (dx * dx + dy * dy >= r * r) return 0;
  return 0xFF000000u |
         static_cast<uint32_t>(((x * 8 + f * 32) & 0xFF) << 16 | ((y * 8) & 0xFF) << 8 | (0x40 + f * 16));
}
uint32_t tilePixel(int x, int y) {
  return 0xFF000000u | ((x / 8 + y / 8) & 1 ? 0x203040u : 0x304860u) | static_cast<uint32_t>(x ^ y);
}

struct Point {
  int x, y;
};
// Where sprite i stands in frame n: each moves on its own straight path, wrapping round the screen with
// a margin, so a few are clipped at every edge.
Point spriteAt(int i, int n, int w, int h) {
  const int span = w + kSize, spanY = h + kSize;
  return {(i * 97 + n * (1 + i % 5)) % span - kSize / 2, (i * 61 + n * (1 + i % 3)) % spanY - kSize / 2};
}
int spriteFrame(int i, int n) { return (i + n / 4) % kFrames; }
Point shapeAt(int i, int n, int w, int h) {
  return {(i * 131 + n * 2) % (w - kShapeW), (i * 71 + n) % (h - kShapeH)};
}
Point textAt(int i, int n) { return {8 + (n % 16), 8 + i * 14}; }

// --- Our side: the scene through the commands --------------------------------------------------------

// A full-screen display of w x h x depth on a mode that the video driver offers (SDL's own list, not the
// sizes that desktop full screen adds), so that Flip presents without stretching. Where the driver has
// no w x h mode (the dummy driver has one, 1024 x 768), the smallest larger one, of which the scene uses
// the w x h corner: every command then costs what it costs at w x h, only Flip presents the larger
// buffer. depth 0: a window of w x h instead, in the desktop's format.
bool openDisplay(int w, int h, int depth) {
  if (!depth) {
    cmd.graphics(w, h, 0, 2);
    return true;
  }
  int bestW = 0, bestH = 0;
  for (int m = 0; m < SDL_GetNumDisplayModes(0); ++m) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, m, &mode) != 0) continue;
    if (mode.w >= w && mode.h >= h && (!bestW || mode.w * mode.h < bestW * bestH))
      bestW = mode.w, bestH = mode.h;
  }
  if (!bestW || !cmd.gfxModeExists(bestW, bestH, depth)) return false;
  if (bestW != w || bestH != h)
    std::printf("  (no %d x %d mode here: the scene draws into the %d x %d corner of a %d x %d display)\n", w,
                h, w, h, bestW, bestH);
  cmd.graphics(bestW, bestH, depth, 1);
  return true;
}

struct OurScene {
  int w, h, sprite = 0, tile = 0;
  volatile int hits = 0;

  // False when no full-screen mode of this depth is large enough.
  bool setUp(int width, int height, int depth) {
    w = width, h = height;
    if (!openDisplay(w, h, depth)) return false;
    sprite = cmd.createImage(kSize, kSize, kFrames);
    tile = cmd.createImage(kTile, kTile, 1);
    for (int f = 0; f < kFrames; ++f)
      paint(cmd.imageBuffer(sprite, f), kSize, [f](int x, int y) { return spritePixel(f, x, y); });
    paint(cmd.imageBuffer(tile, 0), kTile, tilePixel);
    cmd.setBuffer(cmd.backBuffer());
    cmd.viewport(0, 0, w, h);  // the whole buffer, or its w x h corner in a larger mode
    return true;
  }
  static void paint(int buffer, int size, const std::function<uint32_t(int, int)>& pixel) {
    cmd.lockBuffer(buffer);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) cmd.writePixelFast(x, y, static_cast<int>(pixel(x, y)), buffer);
    cmd.unlockBuffer(buffer);
  }
  // One frame. With `parts`, the processor time of each of its kParts parts is added there.
  void frame(int n, double* parts = nullptr) {
    double t = parts ? cpuNs() : 0;
    auto mark = [&](int k) {
      if (!parts) return;
      const double now = cpuNs();
      parts[k] += now - t;
      t = now;
    };
    cmd.cls();
    cmd.tileBlock(tile, -(n % kTile), -(n / 2 % kTile), 0);
    mark(0);
    for (int i = 0; i < kSprites; ++i) {
      Point p = spriteAt(i, n, w, h);
      cmd.drawImage(sprite, p.x, p.y, spriteFrame(i, n));
    }
    mark(1);
    for (int i = 0; i < kShapes; ++i) {
      Point p = shapeAt(i, n, w, h);
      cmd.color(i * 5, 255 - i * 5, 128);
      if (i & 1)
        cmd.oval(p.x, p.y, kShapeW, kShapeH, (i & 2) != 0);
      else
        cmd.rect(p.x, p.y, kShapeW, kShapeH, (i & 2) != 0);
    }
    mark(2);
    cmd.color(255, 255, 255);
    for (int i = 0; i < kTextLines; ++i) {
      Point p = textAt(i, n);
      cmd.text(p.x, p.y, cmd.strConst(kTextLine), 0, 0);
    }
    mark(3);
    int found = 0;
    for (int i = 0; i < kCollisions; ++i) {
      Point a = spriteAt(i, n, w, h), b = spriteAt(i + 1, n, w, h);
      found +=
          cmd.imagesCollide(sprite, a.x, a.y, spriteFrame(i, n), sprite, b.x, b.y, spriteFrame(i + 1, n));
    }
    hits = hits + found;
    mark(4);
    cmd.flip(0);
    mark(5);
  }
  static constexpr int kParts = 6;
  static constexpr const char* kPartNames[kParts] = {"Cls + TileBlock", "300 DrawImage",    "50 Rect/Oval",
                                                     "20 Text",         "50 ImagesCollide", "Flip"};
  void tearDown() {
    cmd.freeImage(sprite);
    cmd.freeImage(tile);
  }
};

// --- The baseline: the same scene through SDL's renderer ---------------------------------------------

// A glyph sheet of the printable characters: rendered once by SDL_ttf where it is available (the usual
// way to draw changing text with textures), else a plain pattern of the same cell size.
SDL_Surface* glyphSheet(int& cellW, int& cellH) {
  cellW = 8, cellH = 13;
#ifdef KR_HAVE_SDL_TTF
  if (TTF_WasInit() || TTF_Init() == 0) {
    if (TTF_Font* font =
            TTF_OpenFont("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 12)) {
      char all[96];
      for (int c = 32; c < 127; ++c) all[c - 32] = static_cast<char>(c);
      all[95] = 0;
      SDL_Surface* s = TTF_RenderText_Solid(font, all, SDL_Color{255, 255, 255, 255});
      TTF_CloseFont(font);
      if (s) {
        cellW = s->w / 95, cellH = s->h;
        return s;
      }
    }
  }
#endif
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 95 * cellW, cellH, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = (x + y) % 3 ? 0 : 0xFFFFFFFFu;
  return s;
}

struct SdlScene {
  int w, h;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture *sprites = nullptr, *tile = nullptr, *glyphs = nullptr;
  int glyphW = 8, glyphH = 13;
  std::vector<uint8_t> solid;  // per frame, per pixel: 1 where the sprite is not the colour key
  std::vector<SDL_Rect> ovalRows, spans;
  std::vector<SDL_Point> ovalOutline, points;
  volatile int hits = 0;

  // False when this renderer cannot be had here.
  bool setUp(int width, int height, const char* rendererName) {
    w = width, h = height;
    window = SDL_CreateWindow("baseline", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    int index = -1;
    if (rendererName)
      for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, rendererName) == 0) index = i;
      }
    renderer = SDL_CreateRenderer(window, index, 0);
    if (!renderer) return false;

    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, kSize * kFrames, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    solid.assign(static_cast<size_t>(kFrames) * kSize * kSize, 0);
    for (int f = 0; f < kFrames; ++f)
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          uint32_t c = spritePixel(f, x, y);
          static_cast<uint32_t*>(sheet->pixels)[y * sheet->pitch / 4 + f * kSize + x] = c;
          solid[(f * kSize + y) * kSize + x] = (c & 0xFFFFFF) != 0;
        }
    SDL_SetColorKey(sheet, SDL_TRUE, SDL_MapRGB(sheet->format, 0, 0, 0));
    sprites = SDL_CreateTextureFromSurface(renderer, sheet);
    SDL_FreeSurface(sheet);
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, kTile, kTile, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x)
        static_cast<uint32_t*>(t->pixels)[y * t->pitch / 4 + x] = tilePixel(x, y);
    tile = SDL_CreateTextureFromSurface(renderer, t);
    SDL_FreeSurface(t);
    SDL_Surface* g = glyphSheet(glyphW, glyphH);
    glyphs = SDL_CreateTextureFromSurface(renderer, g);
    SDL_FreeSurface(g);
    if (!sprites || !tile || !glyphs) return false;

    // An oval of kShapeW x kShapeH as the rows a filled one covers and the points of its outline, made
    // once; each frame moves copies of them.
    const double a = kShapeW / 2.0, b = kShapeH / 2.0;
    for (int y = 0; y < kShapeH; ++y) {
      const double dy = (y + 0.5 - b) / b, half = a * std::sqrt(std::max(0.0, 1 - dy * dy));
      const int x0 = static_cast<int>(std::lround(a - half)), x1 = static_cast<int>(std::lround(a + half));
      ovalRows.push_back({x0, y, x1 - x0, 1});
      ovalOutline.push_back({x0, y});
      ovalOutline.push_back({x1 - 1, y});
    }
    spans.resize(ovalRows.size());
    points.resize(ovalOutline.size());
    return true;
  }

  bool collide(Point a, int fa, Point b, int fb) const {
    SDL_Rect ra{a.x, a.y, kSize, kSize}, rb{b.x, b.y, kSize, kSize}, o;
    if (!SDL_IntersectRect(&ra, &rb, &o)) return false;
    const uint8_t* ma = &solid[static_cast<size_t>(fa) * kSize * kSize];
    const uint8_t* mb = &solid[static_cast<size_t>(fb) * kSize * kSize];
    for (int y = o.y; y < o.y + o.h; ++y)
      for (int x = o.x; x < o.x + o.w; ++x)
        if (ma[(y - a.y) * kSize + x - a.x] && mb[(y - b.y) * kSize + x - b.x]) return true;
    return false;
  }

  void frame(int n) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const int ox = n % kTile, oy = n / 2 % kTile;
    for (int y = -oy; y < h; y += kTile)
      for (int x = -ox; x < w; x += kTile) {
        SDL_Rect d{x, y, kTile, kTile};
        SDL_RenderCopy(renderer, tile, nullptr, &d);
      }
    for (int i = 0; i < kSprites; ++i) {
      Point p = spriteAt(i, n, w, h);
      SDL_Rect s{spriteFrame(i, n) * kSize, 0, kSize, kSize}, d{p.x, p.y, kSize, kSize};
      SDL_RenderCopy(renderer, sprites, &s, &d);
    }
    for (int i = 0; i < kShapes; ++i) {
      Point p = shapeAt(i, n, w, h);
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(i * 5), static_cast<Uint8>(255 - i * 5), 128, 255);
      const bool filled = (i & 2) != 0;
      if (i & 1) {
        if (filled) {
          for (size_t k = 0; k < ovalRows.size(); ++k)
            spans[k] = {ovalRows[k].x + p.x, ovalRows[k].y + p.y, ovalRows[k].w, 1};
          SDL_RenderFillRects(renderer, spans.data(), static_cast<int>(spans.size()));
        } else {
          for (size_t k = 0; k < ovalOutline.size(); ++k)
            points[k] = {ovalOutline[k].x + p.x, ovalOutline[k].y + p.y};
          SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
        }
      } else {
        SDL_Rect r{p.x, p.y, kShapeW, kShapeH};
        if (filled)
          SDL_RenderFillRect(renderer, &r);
        else
          SDL_RenderDrawRect(renderer, &r);
      }
    }
    for (int i = 0; i < kTextLines; ++i) {
      Point p = textAt(i, n);
      for (const char* c = kTextLine; *c; ++c, p.x += glyphW) {
        SDL_Rect s{(*c - 32) * glyphW, 0, glyphW, glyphH}, d{p.x, p.y, glyphW, glyphH};
        SDL_RenderCopy(renderer, glyphs, &s, &d);
      }
    }
    int found = 0;
    for (int i = 0; i < kCollisions; ++i)
      found +=
          collide(spriteAt(i, n, w, h), spriteFrame(i, n), spriteAt(i + 1, n, w, h), spriteFrame(i + 1, n));
    hits = hits + found;
    SDL_RenderPresent(renderer);
  }

  void tearDown() {
    if (glyphs) SDL_DestroyTexture(glyphs);
    if (tile) SDL_DestroyTexture(tile);
    if (sprites) SDL_DestroyTexture(sprites);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// --- Timing -------------------------------------------------------------------------------------------

// Best milliseconds per frame of each side, over rounds of `frames` frames that alternate between them.
std::array<double, 2> timeFrames(const std::function<void(int)>& ours, const std::function<void(int)>& base) {
  constexpr int kRounds = 7, kBatch = 12;
  std::array<double, 2> best{1e30, 1e30};
  int n = 0;
  for (int round = 0; round < kRounds; ++round) {
    int k = 0;
    for (const auto* f : {&ours, &base}) {
      const double t = cpuNs();
      for (int i = 0; i < kBatch; ++i) (*f)(n + i);
      best[k] = std::min(best[k], (cpuNs() - t) / 1e6 / kBatch);
      ++k;
    }
    n += kBatch;
  }
  return best;
}

// depth 0: in a window, at the desktop's depth.
void benchScene(int w, int h, int depth) {
  const std::string what =
      std::to_string(w) + " x " + std::to_string(h) +
      (depth ? " x " + std::to_string(depth) + " full screen" : " window (desktop depth)");
  OurScene ours;
  if (!ours.setUp(w, h, depth)) {
    std::printf("  %s: no full-screen mode of this depth large enough\n", what.c_str());
    return;
  }
  ours.frame(0);  // builds the collision masks, as the first frame of a game does

  SDL_RendererInfo info{};
  std::string defaultName;
  for (const char* name : {"software", static_cast<const char*>(nullptr)}) {
    SdlScene base;
    if (!base.setUp(w, h, name)) {
      std::printf("  %s: SDL %s renderer not available: %s\n", what.c_str(), name ? name : "default",
                  SDL_GetError());
      base.tearDown();
      continue;
    }
    SDL_GetRendererInfo(base.renderer, &info);
    if (!name && std::strcmp(info.name, "software") == 0) {
      std::printf("  %s: the default SDL renderer here is the software one (no other)\n", what.c_str());
      base.tearDown();
      continue;
    }
    auto [oursMs, baseMs] = timeFrames([&](int n) { ours.frame(n); }, [&](int n) { base.frame(n); });
    std::printf(
        "  %s scene: %7.2f ms/frame (%6.1f fps, %5.1f %% of a 60 Hz frame)  SDL %s renderer "
        "%7.2f ms/frame (%6.1f fps)  %5.2f x SDL (target >= 2 x software, <= 25 %%)\n",
        what.c_str(), oursMs, 1000 / oursMs, oursMs / (1000.0 / 60) * 100, info.name, baseMs, 1000 / baseMs,
        baseMs / oursMs);
    base.tearDown();
  }
  // Where our frame's time goes.
  double parts[OurScene::kParts] = {};
  constexpr int kSampled = 24;
  for (int n = 0; n < kSampled; ++n) ours.frame(n, parts);
  double total = 0;
  for (double p : parts) total += p;
  std::printf("    our frame by part:");
  for (int k = 0; k < OurScene::kParts; ++k)
    std::printf(" %s %.2f ms (%.0f %%)%s", OurScene::kPartNames[k], parts[k] / kSampled / 1e6,
                parts[k] / total * 100, k + 1 < OurScene::kParts ? "," : "\n");
  ours.tearDown();
}

// DrawBlock and DrawImage per call, 32 x 32, against SDL_BlitSurface on the same back-buffer memory.
void benchSpriteCalls(int depth) {
  // A 640 x 480 display of the depth, whether or not the driver offers the mode (Flip is not timed
  // here): a larger mode's rows would lie 4 KiB apart, where a sprite's rows fall on the same cache sets.
  if (!cmd.gfxModeExists(640, 480, depth)) return;
  cmd.graphics(640, 480, depth, 1);
  const int image = cmd.createImage(kSize, kSize, 1);
  OurScene::paint(cmd.imageBuffer(image, 0), kSize, [](int x, int y) { return spritePixel(0, x, y); });
  cmd.setBuffer(cmd.backBuffer());
  cmd.viewport(0, 0, 640, 480);
  Canvas& back = *currentPlatform->graphics->canvases.find(cmd.backBuffer());
  Canvas& frame = *currentPlatform->graphics->canvases.find(cmd.imageBuffer(image, 0));
  SDL_Surface* sb = viewOf(back);
  SDL_Surface* ss = viewOf(frame);
  std::vector<Point> at(4096);
  for (size_t i = 0; i < at.size(); ++i) at[i] = spriteAt(static_cast<int>(i), 0, 640, 480);
  constexpr int kReps = 20000;
  auto perCall = [&](const std::function<void(const Point&)>& f) {
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
      const double t = cpuNs();
      for (int i = 0; i < kReps; ++i) f(at[i & 4095]);
      best = std::min(best, (cpuNs() - t) / kReps);
    }
    return best;
  };
  const double block = perCall([&](const Point& p) { cmd.drawBlock(image, p.x, p.y, 0); });
  const double masked = perCall([&](const Point& p) { cmd.drawImage(image, p.x, p.y, 0); });
  SDL_SetColorKey(ss, SDL_FALSE, 0);
  const double sdlSolid = perCall([&](const Point& p) {
    SDL_Rect d{p.x, p.y, kSize, kSize};
    SDL_BlitSurface(ss, nullptr, sb, &d);
  });
  SDL_SetColorKey(ss, SDL_TRUE, 0);
  const double sdlKeyed = perCall([&](const Point& p) {
    SDL_Rect d{p.x, p.y, kSize, kSize};
    SDL_BlitSurface(ss, nullptr, sb, &d);
  });
  std::printf("  %2d-bit DrawBlock command 32 x 32 %7.1f ns/call  SDL solid blit %7.1f ns  %5.2f x SDL%s\n",
              depth, block, sdlSolid, sdlSolid / block, depth == 32 ? " (target <= 150 ns natively)" : "");
  std::printf("  %2d-bit DrawImage command 32 x 32 %7.1f ns/call  SDL keyed blit %7.1f ns  %5.2f x SDL\n",
              depth, masked, sdlKeyed, sdlKeyed / masked);
  SDL_FreeSurface(ss);
  SDL_FreeSurface(sb);
  cmd.freeImage(image);
}

void program() {
  benchScene(640, 480, 32);
  benchScene(800, 600, 16);
  benchScene(640, 480, 0);
  benchSpriteCalls(32);
  benchSpriteCalls(16);
  cmd.endGraphics();
}

struct Loud : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

}  // namespace

int main() {
  krandle::HostRuntime* host = runtimeGetRuntime();
  if (!lookUpAll(walkSymbols(host))) return 1;
  std::printf("bench_scene (full-screen display on the %s video driver)\n",
              SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "default");
  std::fflush(stdout);
  Loud debugger;
  host->execute(program, "", &debugger, false, 0);
  return 0;
}
