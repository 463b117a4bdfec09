// ReadPixelFast and WritePixelFast: raw pixel access at surface coordinates, called once per pixel.
//
// They are noexcept and compiled code calls them directly, without a thunk; a buffer handle that names
// no canvas leaves the compiled code directly with its error. This file is built without stack
// realignment: the calls they make (the error, the format's plot or point routine for the uncommon
// layouts) realign for themselves where they need to.
#include "commands/graphics/graphics_parts.h"
#include "gfx/graphics_state.h"

int32_t readPixelFast(int32_t x, int32_t y, int32_t buffer) noexcept {
  const Canvas* c = fastBufferArg(buffer);
  return c ? static_cast<int32_t>(c->readPixelFast(x, y)) : 0;
}

void writePixelFast(int32_t x, int32_t y, int32_t argb, int32_t buffer) noexcept {
  if (Canvas* c = fastBufferArg(buffer)) c->writePixelFast(x, y, static_cast<uint32_t>(argb));
}
