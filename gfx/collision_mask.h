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
struct PlacedMask {
  const uint32_t* bits;
  int pitch;
  int width, height;
  int x, y;
};

// 1-pixel boxes of width × height at (x, y); half-open, so shared edges do not overlap.
inline bool boxesOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  return x2 < x1 + w1 && x1 < x2 + w2 && y2 < y1 + h1 && y1 < y2 + h2;
}

// Whether two masks have a solid pixel at the same position. The boxes must overlap.
bool masksCollide(const PlacedMask& a, const PlacedMask& b);

// Whether the mask has a solid pixel inside the rectangle (none when its width or height is ≤ 0). The box
// and the rectangle must overlap.
bool maskHitsRect(const PlacedMask& a, int rx, int ry, int rw, int rh);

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
