// Collision mask upkeep of a canvas: the words that a drawn rectangle touches are recomputed from the
// pixels (a pixel is solid when its colour, alpha ignored, differs from the mask colour).
#include "gfx/canvas.h"
#include "gfx/collision_mask.h"

void Canvas::updateMask(const IRect& r) {
  if (!mask) return;
  IRect c = intersect(r, rect);
  if (c.empty()) return;
  lock();
  const uint32_t key = format.unpack(maskColor) & 0xFFFFFF;
  collision::computeMaskWords(
      mask, maskPitch, rect.right, c.left, c.top, c.right, c.bottom,
      [&](int x, int y) { return (format.point(format, pixelAddress(x, y)) & 0xFFFFFF) != key; });
  unlock();
}

void Canvas::buildMask() {
  if (!mask) mask = new uint32_t[static_cast<size_t>(maskPitch) * rect.bottom]();
  updateMask(rect);
}
