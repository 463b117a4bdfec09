// Picture files into display-format canvases: decode to 32-bit ARGB, then one pass that converts every
// pixel into the canvas format (each channel keeps its top bits, no dithering) with the rows put upright.
#include "gfx/picture_loader.h"

#include <cstring>

#include "files/path_resolve.h"
#include "gfx/canvas.h"
#include "gfx/graphics.h"
#include "gfx/picture_decoder.h"

namespace {

// One row of opaque ARGB pixels into `format`. The common display layouts get their own loops; any other
// goes through the format's plot routine.
void convertRow(const PixelFormat& format, uint8_t* dst, const uint32_t* src, int n) {
  static const PixelFormat xrgb32 = pixelFormatXRGB32(), argb32 = pixelFormatARGB32(),
                           rgb565 = pixelFormatRGB565(), rgb24 = pixelFormatRGB24();
  if (format.sameLayout(xrgb32)) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst);
    for (int k = 0; k < n; ++k) d[k] = src[k] & 0x00FFFFFFu;
  } else if (format.sameLayout(argb32)) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst);
    for (int k = 0; k < n; ++k) d[k] = src[k] | 0xFF000000u;
  } else if (format.sameLayout(rgb565)) {
    uint16_t* d = reinterpret_cast<uint16_t*>(dst);
    for (int k = 0; k < n; ++k) {
      const uint32_t c = src[k];
      d[k] = static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
    }
  } else if (format.sameLayout(rgb24)) {
    for (int k = 0; k < n; ++k, dst += 3) {
      const uint32_t c = src[k];
      dst[0] = static_cast<uint8_t>(c), dst[1] = static_cast<uint8_t>(c >> 8),
      dst[2] = static_cast<uint8_t>(c >> 16);
    }
  } else {
    for (int k = 0; k < n; ++k, dst += format.bytesPerPixel) format.plot(format, dst, src[k] | 0xFF000000u);
  }
}

}  // namespace

Canvas* loadPictureCanvas(Graphics& g, const char* path, uint32_t flags) {
  const std::string real = resolvePath(path);
  std::unique_ptr<DecodedPicture> picture = DecodedPicture::load(real.c_str(), path);
  if (!picture) return nullptr;
  Canvas* canvas = g.createCanvas(picture->width(), picture->height(), flags, false);
  if (!canvas) return nullptr;
  canvas->lock();
  for (int r = 0; r < picture->height(); ++r)
    convertRow(canvas->format, canvas->pixelAddress(0, r), picture->row(r), picture->width());
  canvas->unlock();
  return canvas;
}
