// Canvas: the one drawing surface of the graphics subsystem. Front and back buffers, image frames, font
// atlases, movie frames and transform results are all canvases. A buffer handle in the language is an
// id of its display's registry of canvases (Graphics::canvases).
//
// A canvas owns a plain pixel buffer in its PixelFormat (rows of `pitch` bytes). In a windowed display
// the front and back canvases share one buffer; in full screen Flip exchanges the two buffers.
#pragma once
#include <atomic>
#include <cstdint>

#include "gfx/pixel_format.h"
#include "runtime/handle_registry.h"

class Graphics;
struct Font;

// Half-open rectangle: right and bottom are one past the last pixel.
struct IRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
// The intersection of a and b; an empty rectangle (0, 0, 0, 0) when they do not overlap.
IRect intersect(const IRect& a, const IRect& b);

// Canvas creation flags.
constexpr uint32_t kSystemMemory = 0x2000;

class Canvas : public Handled {
 public:
  // A canvas of width x height in format; pixels are allocated (zeroed) unless `shared` is given, which
  // the canvas then uses without owning it. Throws std::bad_alloc when the memory cannot be had.
  Canvas(Graphics* graphics, int width, int height, const PixelFormat& format, uint32_t flags,
         uint8_t* shared = nullptr, int sharedPitch = 0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return rect.right; }
  int height() const { return rect.bottom; }

  // Counted lock: the pixel memory is "locked" once however deeply locks nest. While locked, address
  // and pitch are valid. The final unlock rebuilds the collision mask when pixels changed under the lock.
  void lock();
  void unlock();

  // Marks a drawing operation (the window repaint and Flip read modCount from another thread).
  void touch() { modCount.store(modCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  uint32_t mods() const { return modCount.load(std::memory_order_relaxed); }
  void setMods(uint32_t v) { modCount.store(v, std::memory_order_relaxed); }

  // Checked pixel access: origin applied, clipped to the viewport.
  uint32_t readPixel(int x, int y);
  void writePixel(int x, int y, uint32_t argb);
  // Raw access at surface coordinates: no origin, no viewport, no lock. The memory is always there, so
  // only points outside the surface are refused (a read gives the unpacked mask colour).
  bool inside(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(rect.right) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(rect.bottom);
  }
  uint8_t* pixelAddress(int x, int y) const { return pixels_ + y * pitch_ + x * format.bytesPerPixel; }
  // The 32-bit and 5-6-5 layouts are stored inline; the others through the format's routines.
  uint32_t readPixelFast(int x, int y) const {
    if (!inside(x, y)) return format.unpack(maskColor);
    const uint8_t* row = pixels_ + y * pitch_;
    switch (format.family) {
      case PixelFamily::XRGB8888:
        return pointXRGB8888(row + x * 4);
      case PixelFamily::ARGB8888:
        return pointARGB8888(row + x * 4);
      case PixelFamily::RGB565:
        return pointRGB565(row + x * 2);
      default:
        return format.point(format, pixelAddress(x, y));
    }
  }
  void writePixelFast(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    uint8_t* row = pixels_ + y * pitch_;
    switch (format.family) {
      case PixelFamily::XRGB8888:
        plotXRGB8888(row + x * 4, argb);
        break;
      case PixelFamily::ARGB8888:
        plotARGB8888(row + x * 4, argb);
        break;
      case PixelFamily::RGB565:
        plotRGB565(row + x * 2, argb);
        break;
      default:
        format.plot(format, pixelAddress(x, y), argb);
        break;
    }
    touch();
  }
  void copyPixel(int dx, int dy, Canvas& source, int sx, int sy);
  void copyPixelFast(int dx, int dy, const Canvas& source, int sx, int sy);

  // Copies the source rectangle (sx, sy, width, height) to (dx, dy) of this canvas: dx, dy get this
  // canvas' origin added and the source's handle subtracted; clipped to this viewport and to the source
  // canvas. Unless solid, source pixels equal to the source's maskColor are skipped. Returns whether
  // anything was copied.
  bool blit(int dx, int dy, const Canvas& source, int sx, int sy, int width, int height, bool solid);
  // Fills r (surface coordinates, already clipped by the caller) with a packed colour; no modCount change.
  void fillRaw(const IRect& r, uint32_t packed);
  // Fills r clipped to the viewport; returns the clipped rectangle (empty if nothing was filled).
  IRect fillClipped(const IRect& r, uint32_t packed);

  // Collision mask upkeep (the mask exists only once a pixel-exact test has needed it).
  void updateMask(const IRect& r);
  void buildMask();

  // Setters and getters of the drawing state.
  void setOrigin(int x, int y) { originX = x, originY = y; }
  void setHandle(int x, int y) { handleX = x, handleY = y; }
  void setViewport(int x, int y, int w, int h);
  void setColor(uint32_t argb) {
    colorARGB = argb | 0xFF000000u;
    color = format.pack(colorARGB);
  }
  void setClsColor(uint32_t argb) { clsColor = format.pack(argb | 0xFF000000u); }
  void setMaskColor(uint32_t argb) { maskColor = format.pack(argb); }
  uint32_t colorUnpacked() const { return format.unpack(color); }
  uint32_t maskColorUnpacked() const { return format.unpack(maskColor); }

  // Replaces the pixel memory (Flip in full screen exchanges the buffers of the two canvases).
  void swapPixels(Canvas& other);
  // Moves the canvas into other memory of the same size (`copy`: its pixels go along), which it then
  // owns or only uses; the memory it owned is freed. A canvas locked across the move points at the new.
  void movePixels(uint8_t* to, int toPitch, bool owned, bool copy);
  // Zeroed pixel memory of the layout every canvas of its own has (rows on 16-byte boundaries), for
  // std::free; throws std::bad_alloc when it cannot be had or is over the size limit.
  static uint8_t* allocatePixels(int width, int height, int bytesPerPixel, int& pitch, size_t& bytes);
  uint8_t* pixels() const { return pixels_; }
  int rowBytes() const { return pitch_; }
  bool ownsPixels() const { return ownsPixels_; }

  // Fields, in the order of the design.
  uint32_t flags = 0;
  Graphics* graphics = nullptr;
  std::atomic<uint32_t> modCount{0};
  uint8_t* backup = nullptr;  // copy kept while a full-screen program is suspended
  int pitch = 0;              // valid while locked
  int lockCount = 0;
  uint32_t modCountAtLock = 0;
  uint8_t* address = nullptr;  // valid while locked
  int maskPitch = 0;           // 32-bit words per mask row
  uint32_t* mask = nullptr;
  IRect rect;
  PixelFormat format;
  Font* font = nullptr;
  IRect viewport;
  int originX = 0, originY = 0;
  int handleX = 0, handleY = 0;
  uint32_t maskColor = 0;
  uint32_t color = 0;
  uint32_t colorARGB = 0xFFFFFFFF;
  uint32_t clsColor = 0;

 private:
  uint8_t* pixels_ = nullptr;
  int pitch_ = 0;
  bool ownsPixels_ = false;
  size_t bytes_ = 0;
};
