// One display mode as the display drivers list it.
#pragma once

struct DisplayModeInfo {
  int width, height, depth, flags;
};
