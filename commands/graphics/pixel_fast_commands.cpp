// ReadPixelFast and WritePixelFast: raw pixel access at surface coordinates, called once per pixel.
//
// They cannot fail, so they are noexcept and compiled code calls them directly, without a thunk. This
// file is built without stack realignment: the only call they make is to the format's plot or point
// routine for the uncommon layouts, which keeps the 4-byte alignment as well.
#include "commands/graphics/graphics_parts.h"
#include "gfx/graphics_state.h"

int32_t readPixelFast(int32_t x, int32_t y, int32_t buffer) noexcept {
  const Canvas* c = bufferArgUnchecked(buffer);
  return c ? static_cast<int32_t>(c->readPixelFast(x, y)) : 0;
}

void writePixelFast(int32_t x, int32_t y, int32_t argb, int32_t buffer) noexcept {
  if (Canvas* c = bufferArgUnchecked(buffer)) c->writePixelFast(x, y, static_cast<uint32_t>(argb));
}
