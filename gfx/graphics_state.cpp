// The graphics module's state and the buffer routines every graphics command shares.
#include "gfx/graphics_state.h"

#include "runtime/kr_error.h"

GraphicsState gfxState;

void selectBuffer(Canvas* canvas) {
  gfxState.currentBuffer = canvas;
  gfxState.cursorX = gfxState.cursorY = 0;
  if (!canvas) return;
  canvas->setOrigin(0, 0);
  canvas->viewport = canvas->rect;
  canvas->setColor(gfxState.currentColor);
  canvas->setClsColor(gfxState.clsColor);
  canvas->font = gfxState.currentFont;
}

namespace {
// Whether a nonzero buffer handle names a canvas of the display.
bool isBuffer(const Canvas* c) { return gfxState.graphics && gfxState.graphics->isCanvas(c); }
}  // namespace

Canvas* checkedBufferArgDirect(int32_t handle) noexcept {
  Canvas* c = bufferArgUnchecked(handle);
  if (handle && !isBuffer(c)) raiseErrorDirect("Buffer does not exist");
  return c;
}

Canvas* bufferArg(int32_t handle) {
  Canvas* c = bufferArgUnchecked(handle);
  if (debugMode && handle && !isBuffer(c)) raiseError("Buffer does not exist");
  return c;
}
