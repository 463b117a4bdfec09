// Where a scaled display's picture lies in a window (the scaled window, desktop full screen): scaled by
// the largest whole-number factor that fits, so every game pixel becomes the same square of window
// pixels, and centred with black bars around it (the aspect is kept). A window smaller than the display
// shows it shrunk, still with its aspect. Mouse positions are mapped back through the same rectangle.
#pragma once
#include <algorithm>
#include <cstdint>

struct ScaleViewport {
  int x = 0, y = 0, width = 0, height = 0;

  // The viewport of a width x height display in a cw x ch window.
  static ScaleViewport fit(int cw, int ch, int width, int height) {
    ScaleViewport v;
    if (cw <= 0 || ch <= 0 || width <= 0 || height <= 0) return v;
    int factor = std::min(cw / width, ch / height);
    if (factor >= 1) {
      v.width = width * factor;
      v.height = height * factor;
    } else if (int64_t{cw} * height <= int64_t{ch} * width) {  // shrink to the window's width
      v.width = cw;
      v.height = std::max(1, static_cast<int>(int64_t{height} * cw / width));
    } else {
      v.height = ch;
      v.width = std::max(1, static_cast<int>(int64_t{width} * ch / height));
    }
    v.x = (cw - v.width) / 2;
    v.y = (ch - v.height) / 2;
    return v;
  }

  // The display pixel under window position (wx, wy), clamped to the display.
  void toDisplay(int wx, int wy, int width, int height, int& x, int& y) const {
    x = this->width > 0 ? static_cast<int>(floorDiv(int64_t{wx - this->x} * width, this->width)) : 0;
    y = this->height > 0 ? static_cast<int>(floorDiv(int64_t{wy - this->y} * height, this->height)) : 0;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
  }

  // The window position of display pixel (x, y).
  void toWindow(int x, int y, int width, int height, int& wx, int& wy) const {
    wx = this->x + static_cast<int>(int64_t{x} * this->width / width);
    wy = this->y + static_cast<int>(int64_t{y} * this->height / height);
  }

 private:
  static int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};
