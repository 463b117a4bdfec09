// Canvas copies and fills against a pixel-by-pixel reference, at 16, 24 and 32 bits: solid and
// colour-keyed copies between canvases and within one canvas (overlapping in every direction, which is
// what CopyRect inside one buffer and a window's shared front and back buffers produce), with clipping,
// and fills of odd sizes and offsets (the vector loops' heads and tails).
#include <gtest/gtest.h>

#include <vector>

#include "gfx/canvas.h"
#include "gfx/draw.h"
#include "gfx/pixel_format.h"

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

TEST_P(BlitAtDepth, CopiesMatchTheReferenceWithinAndBetweenCanvases) {
  PixelFormat f = pixelFormatForDepth(GetParam());
  for (bool solid : {true, false}) {
    for (const Copy& k : kCopies) {
      SCOPED_TRACE(testing::Message() << "solid " << solid << " copy " << k.dx << "," << k.dy << " from "
                                      << k.sx << "," << k.sy << " size " << k.w << "x" << k.h);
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

INSTANTIATE_TEST_SUITE_P(Depths, BlitAtDepth, ::testing::Values(16, 24, 32));

}  // namespace
