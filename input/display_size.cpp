// The size of the open display, as the mouse needs it for scaling and clamping.
#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/platform_runtime.h"

bool InputDriver::displaySize(int& width, int& height) const {
  const Graphics* g = platform ? platform->graphics : nullptr;
  if (!g || !g->frontBuffer) return false;
  width = g->frontBuffer->width();
  height = g->frontBuffer->height();
  return width > 0 && height > 0;
}
