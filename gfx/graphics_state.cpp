// The graphics module's state and the buffer routines every graphics command shares.
#include "gfx/graphics_state.h"

#include "runtime/kr_error.h"

GraphicsState gfxState;

void selectBuffer(Canvas* canvas) {
  gfxState.currentBuffer = canvas;
  gfxState.cursorX = gfxState.cursorY = 0;
  // A null canvas leaves no current buffer, yet the cursor is still reset to (0, 0) first.
  if (!canvas) return;
  canvas->setOrigin(0, 0);
  canvas->viewport = canvas->rect;
  canvas->setColor(gfxState.currentColor);
  canvas->setClsColor(gfxState.clsColor);
  canvas->font = gfxState.currentFont;
}

Canvas* badBufferDirect() noexcept { raiseErrorDirect("Buffer does not exist"); }

Canvas* bufferArg(int32_t handle) {
  // Handle 0 is answered before the registry is asked, so the result may be null when no buffer is
  // current.
  if (!handle) return gfxState.currentBuffer;
  Canvas* c = findBuffer(handle);
  if (!c) raiseError("Buffer does not exist");
  return c;
}
