// The size of the open display, as the mouse needs it for scaling and clamping.
#include "input/input_driver.h"
#include "platform/platform_runtime.h"

bool InputDriver::displaySize(int& width, int& height) const {
  (void)width;
  (void)height;
  return false;  // no display can be open until the graphics side exists
}
