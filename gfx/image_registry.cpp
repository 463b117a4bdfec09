// Placeholder until images are built: there are no images; only the Input backing canvas is freed.
#include "gfx/graphics_state.h"

void freeAllImages() {
  if (gfxState.inputBacking && gfxState.graphics) gfxState.graphics->freeCanvas(gfxState.inputBacking);
  gfxState.inputBacking = nullptr;
}
