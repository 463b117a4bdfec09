// The word-shift collision tests against a pixel-by-pixel reference, over random shapes and placements
// that cross word boundaries in every alignment.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/collision_mask.h"

namespace {

// A test shape that keeps its pixels and the packed mask built from them side by side, so every
// test checks the mask code against the same pixels.
struct Shape {
  int width, height;
  std::vector<uint8_t> solid;  // one byte per pixel, row-major
  std::vector<uint32_t> mask;  // exactly pitch × height words, so a stray read is caught by ASan
  // There is no bounds check, so callers keep x within [0, width) and y within [0, height).
  bool at(int x, int y) const { return solid[y * width + x] != 0; }
};

// Sides of 1 to 100 give widths that end at every position inside a 32-bit word and span up to
// four words.
Shape randomShape(std::mt19937& rng) {
  std::uniform_int_distribution<int> side(1, 100);
  Shape s{side(rng), side(rng), {}, {}};
  // Sparse shapes make collisions rare enough that both answers are exercised.
  const int density = std::uniform_int_distribution<int>(1, 60)(rng);
  // A pixel is solid when a draw from 0..999 falls below the density of 1..60. That makes 0.1% to
  // 6% of pixels solid; at density 30, a 100×100 shape has about 300 solid pixels.
  std::uniform_int_distribution<int> pct(0, 999);
  s.solid.resize(s.width * s.height);
  for (auto& p : s.solid) p = pct(rng) < density;
  const int pitch = collision::maskPitch(s.width);
  s.mask.assign(pitch * s.height, 0xDEADBEEF);  // computeMaskWords must overwrite every word
  collision::computeMaskWords(s.mask.data(), pitch, s.width, 0, 0, s.width, s.height,
                              [&](int x, int y) { return s.at(x, y); });
  return s;
}

// The mask is given a pointer into s.mask, so s must stay alive and unresized while the PlacedMask
// is used. The pitch is recomputed from the width in the same way randomShape did.
collision::PlacedMask place(const Shape& s, int x, int y) {
  return {s.mask.data(), collision::maskPitch(s.width), s.width, s.height, x, y};
}

// Each pixel of a is mapped into b's frame by the difference of the origins. For example, with ax
// = 10, bx = 7 and x = 0, u is 3. The loop returns at the first pixel that is solid in both
// shapes.
bool referenceCollide(const Shape& a, int ax, int ay, const Shape& b, int bx, int by) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const int u = ax + x - bx, v = ay + y - by;
      if (a.at(x, y) && u >= 0 && u < b.width && v >= 0 && v < b.height && b.at(u, v)) return true;
    }
  return false;
}

// The rectangle is half-open, [rx, rx+rw). When rw or rh is 0 or less, no pixel passes, so the
// answer is false.
bool referenceRect(const Shape& a, int ax, int ay, int rx, int ry, int rw, int rh) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) && ax + x >= rx && ax + x < rx + rw && ay + y >= ry && ay + y < ry + rh) return true;
  return false;
}

// Pixel x sits in word x/32, most significant bit first: x = 33 is bit 30 of word 1. Every bit
// from the width up to pitch×32 must be 0, which also catches leftover 0xDEADBEEF fill.
TEST(ImagesCollision, MaskBitsFollowPixelsAndStayZeroPastTheWidth) {
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    Shape s = randomShape(rng);
    const int pitch = collision::maskPitch(s.width);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < pitch * 32; ++x) {
        const bool bit = (s.mask[y * pitch + x / 32] >> (31 - x % 32)) & 1;
        ASSERT_EQ(bit, x < s.width && s.at(x, y)) << "shape " << i << " at " << x << "," << y;
      }
  }
}

// Positions of ±110 with sides up to 100 cover every relative offset, including none. Boxes that
// cannot touch are skipped, and both argument orders must give the same answer.
TEST(ImagesCollision, WordShiftAgreesWithPixelReference) {
  std::mt19937 rng(12345);
  int hits = 0, misses = 0;
  for (int i = 0; i < 3000; ++i) {
    const Shape a = randomShape(rng), b = randomShape(rng);
    std::uniform_int_distribution<int> pos(-110, 110);
    for (int j = 0; j < 8; ++j) {
      const int ax = pos(rng), ay = pos(rng), bx = pos(rng), by = pos(rng);
      if (!collision::boxesOverlap(ax, ay, a.width, a.height, bx, by, b.width, b.height)) continue;
      const bool want = referenceCollide(a, ax, ay, b, bx, by);
      ASSERT_EQ(collision::masksCollide(place(a, ax, ay), place(b, bx, by)), want)
          << "A " << a.width << "x" << a.height << " at " << ax << "," << ay << "; B " << b.width << "x"
          << b.height << " at " << bx << "," << by;
      ASSERT_EQ(collision::masksCollide(place(b, bx, by), place(a, ax, ay)), want);
      (want ? hits : misses)++;
    }
  }
  // These floors make a sample of nearly all hits or nearly all misses fail instead of passing
  // without testing both answers.
  EXPECT_GT(hits, 1000);
  EXPECT_GT(misses, 1000);
}

TEST(ImagesCollision, RectTestAgreesWithPixelReference) {
  std::mt19937 rng(999);
  int hits = 0, misses = 0;
  for (int i = 0; i < 3000; ++i) {
    const Shape a = randomShape(rng);
    // Widths and heights ≤ 0 too: such a rectangle holds no pixel, though the box test may let it through.
    std::uniform_int_distribution<int> pos(-110, 110), side(-8, 40);
    for (int j = 0; j < 8; ++j) {
      const int ax = pos(rng), ay = pos(rng), rx = pos(rng), ry = pos(rng), rw = side(rng), rh = side(rng);
      if (!collision::boxesOverlap(ax, ay, a.width, a.height, rx, ry, rw, rh)) continue;
      const bool want = referenceRect(a, ax, ay, rx, ry, rw, rh);
      ASSERT_EQ(collision::maskHitsRect(place(a, ax, ay), rx, ry, rw, rh), want)
          << "A " << a.width << "x" << a.height << " at " << ax << "," << ay << "; rect " << rx << "," << ry
          << " " << rw << "x" << rh;
      (want ? hits : misses)++;
    }
  }
  EXPECT_GT(hits, 200);
  EXPECT_GT(misses, 200);
}

// Realignment across word boundaries on full 64-pixel rows: offsets 32 (shift 0) and 31/33 (shift 1 either
// way) with exactly one solid pixel each side.
TEST(ImagesCollision, SinglePixelsAcrossWordBoundaries) {
  // B sits offset pixels to the right, so a's pixel at col and b's pixel at col−offset fall on the
  // same screen column. For example, offset 33 with col 40 puts b's pixel 7 in word 0 against a's
  // pixel 40 in word 1.
  for (int offset = 1; offset < 64; ++offset)
    for (int col = 0; col < 64; ++col) {
      Shape a{64, 1, std::vector<uint8_t>(64, 0), {}}, b{64, 1, std::vector<uint8_t>(64, 0), {}};
      a.solid[col] = 1;
      if (col - offset >= 0) b.solid[col - offset] = 1;
      for (Shape* s : {&a, &b}) {
        // Pitch 2 is passed directly, since 64 pixels fill exactly two 32-bit words.
        s->mask.assign(2, 0);
        collision::computeMaskWords(s->mask.data(), 2, 64, 0, 0, 64, 1,
                                    [&](int x, int y) { return s->at(x, y); });
      }
      EXPECT_EQ(collision::masksCollide(place(a, 5, 0), place(b, 5 + offset, 0)), col - offset >= 0)
          << offset << " " << col;
    }
}

}  // namespace
