// Canvas: construction, the counted lock, checked and raw pixel access, rectangle copies and fills.
#include "gfx/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gfx/graphics.h"
#include "gfx/pixel_ops.h"

IRect intersect(const IRect& a, const IRect& b) {
  IRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  if (r.empty()) return IRect{};
  return r;
}

uint8_t* Canvas::allocatePixels(int width, int height, int bytesPerPixel, int& pitch, size_t& bytes) {
  // Rows start on 16-byte boundaries so the fills can use aligned stores.
  int64_t rowBytes = (static_cast<int64_t>(width) * bytesPerPixel + 15) & ~int64_t{15};
  int64_t total = rowBytes * height;
  if (rowBytes > (1 << 28) || total > (int64_t{1} << 30)) throw std::bad_alloc();
  // Room past the last row: FFmpeg's picture converter (a movie's frames) stores whole vector
  // registers and writes up to 48 bytes beyond the end of the last row.
  constexpr size_t kTailRoom = 128;
  void* p = std::aligned_alloc(64, (static_cast<size_t>(total) + kTailRoom + 63) & ~size_t{63});
  if (!p) throw std::bad_alloc();
  std::memset(p, 0, static_cast<size_t>(total));
  pitch = static_cast<int>(rowBytes);
  bytes = static_cast<size_t>(total);
  return static_cast<uint8_t*>(p);
}

Canvas::Canvas(Graphics* g, int width, int height, const PixelFormat& fmt, uint32_t creationFlags,
               uint8_t* shared, int sharedPitch)
    : flags(creationFlags), graphics(g), format(fmt) {
  if (width <= 0 || height <= 0) throw std::bad_alloc();
  if (shared) {
    pixels_ = shared;
    pitch_ = sharedPitch;
  } else {
    pixels_ = allocatePixels(width, height, fmt.bytesPerPixel, pitch_, bytes_);
    ownsPixels_ = true;
    if (graphics) graphics->pixelBytes += static_cast<int64_t>(bytes_);
  }
  rect = IRect{0, 0, width, height};
  maskPitch = (width + 31) / 32;
  maskColor = format.pack(0x00000000);
  colorARGB = 0xFFFFFFFF;
  color = format.pack(colorARGB);
  clsColor = format.pack(0xFF000000u);
  viewport = rect;
}

Canvas::~Canvas() {
  delete[] mask;
  std::free(backup);
  if (ownsPixels_) {
    std::free(pixels_);
    if (graphics) graphics->pixelBytes -= static_cast<int64_t>(bytes_);
  }
}

void Canvas::lock() {
  if (lockCount++ == 0) {
    pitch = pitch_;
    address = pixels_;
    modCountAtLock = mods();
  }
}

void Canvas::unlock() {
  if (lockCount == 1) {
    if (mods() != modCountAtLock && mask) updateMask(rect);
  }
  if (lockCount > 0) --lockCount;  // an unmatched unlock changes nothing
}

uint32_t Canvas::readPixel(int x, int y) {
  x += originX, y += originY;
  if (!viewport.contains(x, y)) return format.unpack(maskColor);
  lock();
  uint32_t c = readPixelFast(x, y);
  unlock();
  return c;
}

void Canvas::writePixel(int x, int y, uint32_t argb) {
  x += originX, y += originY;
  if (!viewport.contains(x, y)) return;
  lock();
  writePixelFast(x, y, argb);
  unlock();
}

void Canvas::copyPixel(int dx, int dy, Canvas& source, int sx, int sy) {
  dx += originX, dy += originY;
  sx += source.originX, sy += source.originY;
  if (!viewport.contains(dx, dy) || !source.viewport.contains(sx, sy)) return;
  lock();
  source.lock();
  copyPixelFast(dx, dy, source, sx, sy);
  source.unlock();
  unlock();
}

void Canvas::copyPixelFast(int dx, int dy, const Canvas& source, int sx, int sy) {
  int n = format.bytesPerPixel;
  if (source.format.bytesPerPixel != n) return;  // raw bytes only make sense between equal sizes
  if (!inside(dx, dy) || !source.inside(sx, sy)) return;
  uint8_t* d = pixels_ + dy * pitch_ + dx * n;
  const uint8_t* s = source.pixels_ + sy * source.pitch_ + sx * n;
  std::memcpy(d, s, static_cast<size_t>(n));
}

void Canvas::fillRaw(const IRect& r, uint32_t packed) {
  fillPixels(pixels_ + r.top * pitch_ + r.left * format.bytesPerPixel, pitch_, format.bytesPerPixel,
             r.right - r.left, r.bottom - r.top, packed);
}

IRect Canvas::fillClipped(const IRect& r, uint32_t packed) {
  if (r.empty()) return IRect{};
  IRect c = intersect(r, viewport);
  if (!c.empty()) fillRaw(c, packed);
  return c;
}

void Canvas::setViewport(int x, int y, int w, int h) {
  // 64-bit sums: a huge width or height ("everything to the right") must not wrap to an empty viewport.
  auto end = [](int start, int size) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{start} + size, INT32_MIN, INT32_MAX));
  };
  viewport = intersect(IRect{x, y, end(x, w), end(y, h)}, rect);
}

void Canvas::swapPixels(Canvas& other) {
  std::swap(pixels_, other.pixels_);
  std::swap(pitch_, other.pitch_);
  std::swap(ownsPixels_, other.ownsPixels_);
  std::swap(bytes_, other.bytes_);
  // A canvas locked across the exchange keeps pointing at its (new) pixels.
  if (lockCount) address = pixels_, pitch = pitch_;
  if (other.lockCount) other.address = other.pixels_, other.pitch = other.pitch_;
}

void Canvas::movePixels(uint8_t* to, int toPitch, bool owned, bool copy) {
  if (copy && to != pixels_) {
    const size_t row = static_cast<size_t>(width()) * format.bytesPerPixel;
    for (int y = 0; y < height(); ++y) std::memcpy(to + y * toPitch, pixels_ + y * pitch_, row);
  }
  if (ownsPixels_) {
    std::free(pixels_);
    if (graphics) graphics->pixelBytes -= static_cast<int64_t>(bytes_);
  }
  pixels_ = to;
  pitch_ = toPitch;
  ownsPixels_ = owned;
  bytes_ = owned ? static_cast<size_t>(toPitch) * height() : 0;
  if (owned && graphics) graphics->pixelBytes += static_cast<int64_t>(bytes_);
  if (lockCount) address = pixels_, pitch = pitch_;
}

namespace {

// Clips D to clip, moving the same edges of S by the same amounts. False when nothing is left.
bool clipPair(IRect& d, IRect& s, const IRect& clip) {
  if (d.empty()) return false;
  if (d.left >= clip.right || d.right <= clip.left || d.top >= clip.bottom || d.bottom <= clip.top)
    return false;
  if (d.left < clip.left) s.left += clip.left - d.left, d.left = clip.left;
  if (d.top < clip.top) s.top += clip.top - d.top, d.top = clip.top;
  if (d.right > clip.right) s.right -= d.right - clip.right, d.right = clip.right;
  if (d.bottom > clip.bottom) s.bottom -= d.bottom - clip.bottom, d.bottom = clip.bottom;
  return !d.empty();
}

}  // namespace

bool Canvas::blit(int dx, int dy, const Canvas& source, int sx, int sy, int width, int height, bool solid) {
  int64_t ddx = int64_t{dx} + originX - source.handleX;
  int64_t ddy = int64_t{dy} + originY - source.handleY;
  // 64-bit sums: coordinates near the ends of the integer range must not wrap into the canvas.
  auto clampi = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30)); };
  IRect d{clampi(ddx), clampi(ddy), clampi(ddx + width), clampi(ddy + height)};
  IRect s{clampi(sx), clampi(sy), clampi(int64_t{sx} + width), clampi(int64_t{sy} + height)};
  if (!clipPair(d, s, viewport)) return false;
  if (!clipPair(s, d, source.rect)) return false;
  // Equal in range; the minimum keeps both rectangles inside their canvases whatever the clamping did.
  int w = std::min(d.right - d.left, s.right - s.left), h = std::min(d.bottom - d.top, s.bottom - s.top);
  d.right = d.left + w, d.bottom = d.top + h;
  int n = format.bytesPerPixel;
  uint8_t* dp = pixels_ + d.top * pitch_ + d.left * n;
  const uint8_t* sp = source.pixels_ + s.top * source.pitch_ + s.left * source.format.bytesPerPixel;
  if (source.format.sameLayout(format)) {
    if (solid)
      copyPixels(dp, pitch_, sp, source.pitch_, n, w, h);
    else
      copyPixelsKeyed(dp, pitch_, sp, source.pitch_, n, w, h, source.maskColor, format.channelBits());
  } else {
    // Canvases of different layouts (rare): convert pixel by pixel through ARGB.
    uint32_t keyBits = source.format.channelBits();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = sp + y * source.pitch_ + x * source.format.bytesPerPixel;
        if (!solid && (loadPixel(p, source.format.bytesPerPixel) & keyBits) == (source.maskColor & keyBits))
          continue;
        format.plot(format, dp + y * pitch_ + x * n, source.format.point(source.format, p));
      }
    }
  }
  touch();
  if (mask) updateMask(d);
  return true;
}
