// Canvas copies and fills against a pixel-by-pixel reference, at 16, 24 and 32 bits: solid and
// colour-keyed copies between canvases and within one canvas (overlapping in every direction, which is
// what CopyRect inside one buffer and a window's shared front and back buffers produce), with clipping,
// and fills of odd sizes and offsets (the vector loops' heads and tails); the widening of a 16-bit frame
// for presenting, against SDL's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/draw.h"
#include "gfx/pixel_format.h"
#include "gfx/pixel_ops.h"
#include "gfx/pixel_ops_avx2.h"
#include "gfx/pixel_ops_avx512.h"

namespace {

using Pixels = std::vector<uint32_t>;

Pixels snapshot(const Canvas& c) {
  Pixels p;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) p.push_back(c.readPixelFast(x, y));
  return p;
}

// A pattern where every 5th pixel is the key colour (black) and the rest differ from their neighbours.
void pattern(Canvas& c, uint32_t seed) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
      c.writePixelFast(x, y, (x + y) % 5 == 0 ? 0 : (v | 0x080808));
    }
}

// The copy as the documented clipping defines it, on snapshots.
Pixels reference(const Pixels& dst, int dw, int dh, const Pixels& src, int sw, int sh, int dx, int dy, int sx,
                 int sy, int w, int h, bool solid) {
  Pixels out = dst;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int tx = dx + i, ty = dy + j, fx = sx + i, fy = sy + j;
      if (tx < 0 || ty < 0 || tx >= dw || ty >= dh || fx < 0 || fy < 0 || fx >= sw || fy >= sh) continue;
      uint32_t v = src[fy * sw + fx];
      if (!solid && (v & 0xFFFFFF) == 0) continue;
      out[ty * dw + tx] = v;
    }
  return out;
}

struct Copy {
  int dx, dy, sx, sy, w, h;
};
const Copy kCopies[] = {
    {3, 2, 0, 0, 37, 20},    // to the right and down
    {0, 0, 3, 2, 37, 20},    // to the left and up
    {5, 0, 0, 0, 40, 30},    // same rows, to the right (a row copied onto itself, shifted)
    {0, 0, 5, 0, 40, 30},    // same rows, to the left
    {0, 4, 0, 0, 45, 26},    // straight down
    {-7, -3, 2, 1, 30, 20},  // clipped at the destination's top left
    {30, 20, 0, 0, 40, 40},  // clipped at the bottom right
    {1, 1, -4, -2, 20, 20},  // source rectangle partly outside its canvas
};

class BlitAtDepth : public ::testing::TestWithParam<int> {};

// The row loops that keyed copies use: AVX-512 store masks, AVX2 registers, SSE2 (each where the
// processor has it; turning one off leaves the next).
enum class KeyedRows { Masked, Wide, Sse2 };
void useKeyedRows(KeyedRows rows) {
  allowMaskedStores(rows == KeyedRows::Masked);
  allowWideKeyedRows(rows != KeyedRows::Sse2);
}
const KeyedRows kKeyedRows[] = {KeyedRows::Masked, KeyedRows::Wide, KeyedRows::Sse2};

// Keyed copies have other sets of row loops on processors with AVX2 or lane-masked stores; all are
// checked.
TEST_P(BlitAtDepth, CopiesMatchTheReferenceWithinAndBetweenCanvases) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  for (KeyedRows masked : kKeyedRows) {
    useKeyedRows(masked);
    for (bool solid : {true, false}) {
      for (const Copy& k : kCopies) {
        SCOPED_TRACE(testing::Message()
                     << "keyed rows " << int(masked) << " solid " << solid << " copy " << k.dx << "," << k.dy
                     << " from " << k.sx << "," << k.sy << " size " << k.w << "x" << k.h);
        Canvas a(nullptr, 47, 33, f, 0), b(nullptr, 47, 33, f, 0);
        pattern(a, 1);
        pattern(b, 2);
        // Between two canvases.
        Pixels want =
            reference(snapshot(a), 47, 33, snapshot(b), 47, 33, k.dx, k.dy, k.sx, k.sy, k.w, k.h, solid);
        a.blit(k.dx, k.dy, b, k.sx, k.sy, k.w, k.h, solid);
        EXPECT_EQ(snapshot(a), want);
        // Within one canvas: every source pixel is read before it is overwritten.
        pattern(a, 3);
        Pixels before = snapshot(a);
        want = reference(before, 47, 33, before, 47, 33, k.dx, k.dy, k.sx, k.sy, k.w, k.h, solid);
        a.blit(k.dx, k.dy, a, k.sx, k.sy, k.w, k.h, solid);
        EXPECT_EQ(snapshot(a), want);
      }
    }
  }
  useKeyedRows(KeyedRows::Masked);
}

// Short rows (a sprite's) are copied by an inline loop that ends with a register overlapping what it has
// already copied, and rows narrower than a register by smaller moves; keyed rows end with narrower steps
// after the last whole register. Every width from one pixel to past the short-row limit, placed whole
// and clipped at each edge of the destination, and between disjoint parts of one canvas, with every set
// of keyed row loops.
TEST_P(BlitAtDepth, CopiesOfEveryWidthMatchTheReference) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  constexpr int kW = 90, kH = 24;
  Canvas a(nullptr, kW, kH, f, 0), b(nullptr, kW, kH, f, 0);
  for (KeyedRows rows : kKeyedRows)
    for (bool solid : {true, false})
      for (int w = 1; w <= 80; ++w) {
        useKeyedRows(rows);
        const Copy copies[] = {
            {2, 3, 1, 0, w, 5},           // whole
            {-3, 4, 0, 2, w, 6},          // clipped at the left
            {kW - w / 2, 1, 0, 0, w, 4},  // clipped at the right
            {5, -2, 3, 1, w, 5},          // clipped at the top
            {1, kH - 2, 0, 0, w, 5},      // clipped at the bottom
        };
        for (const Copy& k : copies) {
          SCOPED_TRACE(testing::Message()
                       << "solid " << solid << " width " << w << " at " << k.dx << "," << k.dy);
          pattern(a, 7);
          pattern(b, 8);
          Pixels want =
              reference(snapshot(a), kW, kH, snapshot(b), kW, kH, k.dx, k.dy, k.sx, k.sy, w, k.h, solid);
          a.blit(k.dx, k.dy, b, k.sx, k.sy, w, k.h, solid);
          ASSERT_EQ(snapshot(a), want);
        }
        // Within one canvas, source rows above the destination rows: the regions do not overlap.
        pattern(a, 9);
        Pixels before = snapshot(a);
        Pixels want = reference(before, kW, kH, before, kW, kH, 7, 12, 3, 0, w, 10, solid);
        a.blit(7, 12, a, 3, 0, w, 10, solid);
        ASSERT_EQ(snapshot(a), want) << "within one canvas, width " << w;
      }
  useKeyedRows(KeyedRows::Masked);
}

// Copies of a megabyte and more take their own paths (one block move for whole buffers, streaming rows
// for large rectangles with gaps between their rows).
TEST_P(BlitAtDepth, LargeCopiesMatchTheReference) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  const Copy large[] = {{0, 0, 0, 0, 640, 480}, {3, 5, 30, 10, 600, 460}};
  for (const Copy& k : large) {
    Canvas a(nullptr, 640, 480, f, 0), b(nullptr, 640, 480, f, 0);
    pattern(a, 5);
    pattern(b, 6);
    Pixels want =
        reference(snapshot(a), 640, 480, snapshot(b), 640, 480, k.dx, k.dy, k.sx, k.sy, k.w, k.h, true);
    a.blit(k.dx, k.dy, b, k.sx, k.sy, k.w, k.h, true);
    EXPECT_EQ(snapshot(a), want) << k.w << "x" << k.h;
  }
}

TEST_P(BlitAtDepth, FillsCoverExactlyTheirRectangle) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  Canvas c(nullptr, 61, 9, f, 0);
  const IRect rects[] = {{0, 0, 61, 9}, {1, 1, 2, 2}, {3, 2, 60, 7}, {7, 0, 24, 9}, {0, 8, 61, 9}};
  for (const IRect& r : rects) {
    pattern(c, 4);
    Pixels want = snapshot(c);
    uint32_t colour = f.unpack(f.pack(0x00A1B2C3));
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) want[y * 61 + x] = colour;
    c.fillRaw(r, f.pack(0x00A1B2C3));
    EXPECT_EQ(snapshot(c), want) << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  }
}

// Rows of 4 KiB and more are filled by the string store: whole contiguous buffers (Cls), and rows of a
// wide rectangle starting on an odd pixel (a 16-bit row that starts between two 4-byte words).
TEST_P(BlitAtDepth, LongFillsCoverExactlyTheirRectangle) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  for (int width : {1024, 2051}) {
    Canvas c(nullptr, width, 5, f, 0);
    const IRect rects[] = {{0, 0, width, 5}, {1, 1, width - 2, 4}, {3, 2, width, 3}};
    for (const IRect& r : rects) {
      pattern(c, 9);
      Pixels want = snapshot(c);
      uint32_t colour = f.unpack(f.pack(0x00D1C2B3));
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) want[y * width + x] = colour;
      c.fillRaw(r, f.pack(0x00D1C2B3));
      EXPECT_EQ(snapshot(c), want) << width << ": " << r.left << "," << r.top << "-" << r.right << ","
                                   << r.bottom;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BlitAtDepth, ::testing::Values(16, 24, 32));

// A 16-bit full-screen frame is widened to the desktop's 32 bits by our own routine instead of SDL's
// blit: every one of the 65 536 values gives SDL's pixel, on rows whose width leaves a tail.
TEST(FramePresent, Widening16BitPixelsGivesSdlsPixels) {
  constexpr int kW = 259, kH = 256;  // 66 304 pixels: every 16-bit value at least once
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(from && sdl && ours);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)  // an odd multiplier runs through every value modulo 65 536
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(from->pixels) + y * from->pitch)[x] =
          static_cast<uint16_t>((y * kW + x) * 7919);
  ASSERT_EQ(SDL_BlitSurface(from, nullptr, sdl, nullptr), 0);
  convert565ToXrgb32(static_cast<uint8_t*>(ours->pixels), ours->pitch, static_cast<uint8_t*>(from->pixels),
                     from->pitch, kW, kH);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    differ += std::memcmp(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch,
                          static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, kW * 4) != 0;
  EXPECT_EQ(differ, 0) << "rows that differ";
  SDL_FreeSurface(from);
  SDL_FreeSurface(sdl);
  SDL_FreeSurface(ours);
}

// WritePixelFast and ReadPixelFast store the common layouts inline: every layout family, and layouts
// handled only by the format's generic routines, must give exactly the bytes and colours of plot and
// point. A write outside the surface changes nothing, not even the drawing count.
TEST(FastPixels, MatchTheFormatRoutinesInEveryLayout) {
  struct Layout {
    int depth;
    uint32_t a, r, g, b;
  };
  const Layout kLayouts[] = {
      {16, 0, 0xF800, 0x07E0, 0x001F},            // 5-6-5
      {24, 0, 0xFF0000, 0xFF00, 0xFF},            // 8-8-8
      {32, 0, 0xFF0000, 0xFF00, 0xFF},            // X-8-8-8
      {32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF},  // A-8-8-8
      {32, 0, 0xFF, 0xFF00, 0xFF0000},            // blue and red exchanged (generic)
      {16, 0x8000, 0x7C00, 0x03E0, 0x001F},       // 1-5-5-5 (generic)
      {24, 0, 0xFF, 0xFF00, 0xFF0000},            // 24-bit, blue and red exchanged (generic)
  };
  const uint32_t kColours[] = {0xFFFFFFFF, 0x00000000, 0x80123456, 0x7FEDCBA9, 0xFF0000FF, 0x0100FF00};
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(testing::Message() << l.depth << " bits, red mask " << std::hex << l.r);
    PixelFormat f;
    ASSERT_TRUE(f.setup(l.depth, l.a, l.r, l.g, l.b));
    Canvas c(nullptr, 8, 2, f, 0);
    for (int i = 0; i < 6; ++i) {
      uint32_t mods = c.mods();
      c.writePixelFast(i + 1, 1, kColours[i]);
      EXPECT_NE(c.mods(), mods);
      uint8_t expected[4] = {};
      f.plot(f, expected, kColours[i]);
      EXPECT_EQ(0, std::memcmp(c.pixelAddress(i + 1, 1), expected, f.bytesPerPixel)) << "colour " << i;
      EXPECT_EQ(c.readPixelFast(i + 1, 1), f.point(f, expected)) << "colour " << i;
    }
    EXPECT_EQ(c.readPixelFast(0, 0), f.point(f, c.pixelAddress(0, 0)));  // untouched pixel
    uint32_t mods = c.mods();
    Pixels before = snapshot(c);
    c.writePixelFast(8, 0, 0xFFFFFFFF);
    c.writePixelFast(0, -1, 0xFFFFFFFF);
    EXPECT_EQ(c.mods(), mods);
    EXPECT_EQ(snapshot(c), before);
    EXPECT_EQ(c.readPixelFast(-1, 0), c.maskColorUnpacked());
  }
}

}  // namespace
