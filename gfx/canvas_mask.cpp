// Collision mask upkeep: one bit per pixel, rows of maskPitch 32-bit words, leftmost pixel in the most
// significant bit; a bit is set when the pixel's colour (alpha ignored) differs from the mask colour.
#include "gfx/canvas.h"

void Canvas::updateMask(const IRect& r) {
  if (!mask) return;
  IRect c = intersect(r, rect);
  if (c.empty()) return;
  lock();
  uint32_t key = format.unpack(maskColor) & 0xFFFFFF;
  int firstWord = c.left / 32, lastWord = (c.right - 1) / 32;
  for (int y = c.top; y < c.bottom; ++y) {
    uint32_t* row = mask + y * maskPitch;
    for (int w = firstWord; w <= lastWord; ++w) {
      uint32_t bits = 0;
      int x0 = w * 32;
      for (int b = 0; b < 32; ++b) {
        int x = x0 + b;
        if (x >= rect.right) break;
        if ((format.point(format, pixelAddress(x, y)) & 0xFFFFFF) != key) bits |= 0x80000000u >> b;
      }
      row[w] = bits;
    }
  }
  unlock();
}

void Canvas::buildMask() {
  if (!mask) mask = new uint32_t[static_cast<size_t>(maskPitch) * rect.bottom]();
  updateMask(rect);
}
