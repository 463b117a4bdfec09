// Cls, Plot, Line, Rect and Oval. The arithmetic follows the documented algorithms step by step (integer
// truncation, single-precision ellipse rows), so every program sees the same pixels.
#include "gfx/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gfx/canvas.h"

namespace {

// Coordinates plus origin, kept inside a range where later sums cannot overflow.
int shifted(int v, int origin) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{v} + origin, -(1 << 30), 1 << 30));
}

// The box (x, y, x + w, y + h) in 64-bit arithmetic, clamped like `shifted`.
IRect box(int x, int y, int w, int h) {
  auto c = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
  return IRect{x, y, c(int64_t{x} + w), c(int64_t{y} + h)};
}

void finish(Canvas& c, const IRect& touched) {
  c.touch();
  if (c.mask) c.updateMask(touched);
}

// a * b / d truncating toward zero, without overflow for any 32-bit-range inputs.
int64_t mulDiv(int64_t a, int64_t b, int64_t d) {
  if (std::llabs(a) < (int64_t{1} << 31) && std::llabs(b) < (int64_t{1} << 31)) return a * b / d;
  return static_cast<int64_t>(static_cast<long double>(a) * b / d);
}

// Cohen-Sutherland against the inclusive box; false when nothing is left.
bool clipLine(const IRect& vp, int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
  const int64_t left = vp.left, top = vp.top, right = vp.right - 1, bottom = vp.bottom - 1;
  auto code = [&](int64_t x, int64_t y) {
    int c = 0;
    if (y > bottom)
      c |= 1;
    else if (y < top)
      c |= 2;
    if (x > right)
      c |= 4;
    else if (x < left)
      c |= 8;
    return c;
  };
  for (int pass = 0; pass < 8; ++pass) {
    int c1 = code(x1, y1), c2 = code(x2, y2);
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    int c = c1 ? c1 : c2;
    int64_t x, y;
    if (c & 3) {
      y = (c & 1) ? bottom : top;
      x = x1 + mulDiv(y - y1, x2 - x1, y2 - y1);
    } else {
      x = (c & 4) ? right : left;
      y = y1 + mulDiv(x - x1, y2 - y1, x2 - x1);
    }
    if (c == c1)
      x1 = x, y1 = y;
    else
      x2 = x, y2 = y;
  }
  return false;
}

// Bresenham with the packed colour stored directly: one loop per pixel size.
template <int B>
void bresenham(Canvas& c, int x, int y, int dx, int dy, uint32_t packed) {
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int ax = std::abs(dx), ay = std::abs(dy);
  const int pitch = c.pitch;
  uint8_t* p = c.pixelAddress(x, y);
  const int stepX = sx * B, stepY = sy * pitch;
  if (ay < ax) {
    int err = -ax;
    for (int i = 0; i <= ax; ++i) {
      storePixel(p, B, packed);
      p += stepX;
      err += 2 * ay;
      if (err >= 0) p += stepY, err -= 2 * ax;
    }
  } else {
    int err = -ay;
    for (int i = 0; i <= ay; ++i) {
      storePixel(p, B, packed);
      p += stepY;
      err += 2 * ax;
      if (err >= 0) p += stepX, err -= 2 * ay;
    }
  }
}

// One row of the ellipse: the span [left, right) at vertical offset dy.
struct Ellipse {
  float cx, cy, r2, ratio;
  void span(float dy, int& left, int& right) const {
    float q = r2 - dy * dy;
    float hw = std::sqrt(q > 0.0f ? q : 0.0f) * ratio;
    left = toInt(std::floor(cx - hw));
    right = toInt(std::floor(cx + hw));
  }
  static int toInt(float v) { return static_cast<int>(std::clamp(v, -1073741824.0f, 1073741824.0f)); }
};

}  // namespace

void drawCls(Canvas& c) {
  if (c.viewport.empty()) return;
  c.fillRaw(c.viewport, c.clsColor);
  finish(c, c.viewport);
}

void drawPlot(Canvas& c, int x, int y) {
  x = shifted(x, c.originX), y = shifted(y, c.originY);
  if (!c.viewport.contains(x, y)) return;
  IRect r{x, y, x + 1, y + 1};
  c.fillRaw(r, c.color);
  finish(c, r);
}

void drawLine(Canvas& c, int x1, int y1, int x2, int y2) {
  int64_t ax = int64_t{x1} + c.originX, ay = int64_t{y1} + c.originY;
  int64_t bx = int64_t{x2} + c.originX, by = int64_t{y2} + c.originY;
  if (c.viewport.empty() || !clipLine(c.viewport, ax, ay, bx, by)) return;
  const int sx = static_cast<int>(ax), sy = static_cast<int>(ay);
  const int ex = static_cast<int>(bx), ey = static_cast<int>(by);
  c.lock();
  if (sx == ex && sy == ey) {
    c.writePixelFast(sx, sy, c.colorARGB);
  } else {
    const int dx = ex - sx, dy = ey - sy;
    switch (c.format.bytesPerPixel) {
      case 2:
        bresenham<2>(c, sx, sy, dx, dy, c.color);
        break;
      case 3:
        bresenham<3>(c, sx, sy, dx, dy, c.color);
        break;
      case 4:
        bresenham<4>(c, sx, sy, dx, dy, c.color);
        break;
    }
    c.touch();
  }
  c.unlock();
}

void drawRect(Canvas& c, int x, int y, int w, int h, bool solid) {
  x = shifted(x, c.originX), y = shifted(y, c.originY);
  IRect b = box(x, y, w, h);
  IRect v = intersect(b, c.viewport);
  if (b.empty() || v.empty()) return;
  if (solid) {
    c.fillRaw(v, c.color);
  } else {
    c.fillClipped(IRect{x, y, b.right, y + 1}, c.color);
    c.fillClipped(IRect{x, y, x + 1, b.bottom}, c.color);
    c.fillClipped(IRect{b.right - 1, y, b.right, b.bottom}, c.color);
    c.fillClipped(IRect{x, b.bottom - 1, b.right, b.bottom}, c.color);
  }
  finish(c, v);
}

void drawOval(Canvas& c, int x, int y, int w, int h, bool solid) {
  x = shifted(x, c.originX), y = shifted(y, c.originY);
  IRect b = box(x, y, w, h);
  IRect v = intersect(b, c.viewport);
  if (b.empty() || v.empty()) return;
  const IRect& vp = c.viewport;
  const float hh = static_cast<float>(h) * 0.5f;
  Ellipse e;
  e.ratio = static_cast<float>(w) / static_cast<float>(h);
  e.cx = static_cast<float>(w) * 0.5f + static_cast<float>(x) + 0.5f;
  e.cy = static_cast<float>(y) + hh - 0.5f;
  e.r2 = hh * hh;
  int left, right;
  if (solid) {
    float dy = static_cast<float>(v.top) - e.cy;
    for (int r = v.top; r < v.bottom; ++r, dy += 1.0f) {
      e.span(dy, left, right);
      if (right > left && left < vp.right && right > vp.left)
        c.fillRaw(IRect{std::max(left, vp.left), r, std::min(right, vp.right), r + 1}, c.color);
    }
  } else {
    const int mid = Ellipse::toInt(std::floor(e.cy));
    const int ci = Ellipse::toInt(e.cx);
    // One row of the outline: the runs joining this row's edge pixels to the previous row's.
    auto row = [&](int r, float dy, int& prevLeft, int& prevRight) {
      e.span(dy, left, right);
      c.fillClipped(IRect{left, r, prevLeft > left ? prevLeft : left + 1, r + 1}, c.color);
      c.fillClipped(IRect{prevRight < right ? prevRight : right - 1, r, right, r + 1}, c.color);
      prevLeft = left, prevRight = right;
    };
    // Upper half, downwards from the top; rows below the viewport draw nothing, so the walk stops there.
    int r = v.top;
    float dy = static_cast<float>(r) - e.cy;
    if (v.top > y) r -= 1, dy -= 1.0f;
    int prevLeft = ci, prevRight = ci;
    for (; r <= mid && r < vp.bottom; ++r, dy += 1.0f) row(r, dy, prevLeft, prevRight);
    // Lower half, upwards from the bottom; likewise it stops above the viewport.
    r = v.bottom - 1;
    dy = static_cast<float>(r) - e.cy;
    if (v.bottom < b.bottom) r += 1, dy += 1.0f;
    prevLeft = prevRight = ci;
    for (; r > mid && r >= vp.top; --r, dy -= 1.0f) row(r, dy, prevLeft, prevRight);
  }
  finish(c, v);
}
