// One-bit collision masks and the pixel-exact tests on them.
//
// A mask has one bit per pixel, set where the pixel is solid (not the mask colour). Rows are `pitch`
// 32-bit words, pitch = (width + 31) / 32; within a word the leftmost pixel is the most significant bit
// and word k covers columns 32k .. 32k + 31. Bits at or beyond the width are 0. The tests compare 32
// pixels per AND and never touch pixels.
#pragma once
#include <cstdint>

namespace collision {

// leftMask[n]: bits from column n of a word to its end; rightMask[n]: columns 0 .. n of a word.
extern const uint32_t leftMask[32];
extern const uint32_t rightMask[32];

inline int maskPitch(int width) { return (width + 31) / 32; }

// A mask placed in the common coordinate space: (x, y) is its top-left pixel (position minus handle).
// Positions and the sums below are 64-bit: coordinates near the ends of the 32-bit range (a rectangle
// of width 2147483647 standing for "everything to the right") must not wrap round.
struct PlacedMask {
  const uint32_t* bits;
  int pitch;
  int width, height;
  int64_t x, y;
};

// 1-pixel boxes of width × height at (x, y); half-open, so shared edges do not overlap.
inline bool boxesOverlap(int64_t x1, int64_t y1, int64_t w1, int64_t h1, int64_t x2, int64_t y2, int64_t w2,
                         int64_t h2) {
  return x2 < x1 + w1 && x1 < x2 + w2 && y2 < y1 + h1 && y1 < y2 + h2;
}

// Whether two masks have a solid pixel at the same position. The boxes must overlap.
bool masksCollide(const PlacedMask& a, const PlacedMask& b);

// Whether the mask has a solid pixel inside the rectangle (none when its width or height is ≤ 0). The box
// and the rectangle must overlap.
bool maskHitsRect(const PlacedMask& a, int64_t rx, int64_t ry, int64_t rw, int64_t rh);

// Recomputes every mask word that the half-open rectangle touches, all 32 columns of each, from
// `solid(x, y)`, which is asked only for columns inside the width. The rectangle must lie inside the
// mask's rows and columns.
template <class SolidFn>
void computeMaskWords(uint32_t* mask, int pitch, int width, int left, int top, int right, int bottom,
                      SolidFn&& solid) {
  if (left >= right || top >= bottom) return;
  const int firstWord = left >> 5;
  const int endWord = (right + 31) >> 5;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = mask + static_cast<intptr_t>(y) * pitch;
    for (int k = firstWord; k < endWord; ++k) {
      const int x0 = k << 5;
      const int stop = width - x0 < 32 ? width - x0 : 32;
      uint32_t bits = 0;
      for (int i = 0; i < stop; ++i) bits |= static_cast<uint32_t>(solid(x0 + i, y) ? 1 : 0) << (31 - i);
      row[k] = bits;
    }
  }
}

}  // namespace collision
