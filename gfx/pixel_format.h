// The pixel layout of a canvas and the exact conversions between it and 32-bit ARGB colours.
//
// pack keeps the top N bits of each channel; unpack puts a channel of N bits back in the top N bits of
// its byte (low bits zero) and ORs in fillBits, so a format without alpha reads alpha 0xFF. plot and
// point are chosen once, when the format is set up, from a small set of routines (one per layout
// family), so per-pixel paths call them without branching on the format.
#pragma once
#include <cstdint>

struct PixelFormat;

// The layout families that have plot and point routines of their own. Per-pixel paths that are
// called once per pixel (WritePixelFast, ReadPixelFast) branch on it to store the common layouts
// inline and call plot or point only for the others.
enum class PixelFamily : uint8_t { Generic, RGB565, RGB888, XRGB8888, ARGB8888 };

// The stores and loads of those families: 5-6-5 with the masks as constants; the standard 8-8-8
// layouts need no channel arithmetic.
inline void plotRGB565(uint8_t* a, uint32_t c) {
  *reinterpret_cast<uint16_t*>(a) =
      static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
inline uint32_t pointRGB565(const uint8_t* a) {
  uint32_t p = *reinterpret_cast<const uint16_t*>(a);
  return 0xFF000000u | ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p & 0x001F) << 3);
}
inline void plotRGB888(uint8_t* a, uint32_t c) {
  a[0] = static_cast<uint8_t>(c);
  a[1] = static_cast<uint8_t>(c >> 8);
  a[2] = static_cast<uint8_t>(c >> 16);
}
inline uint32_t pointRGB888(const uint8_t* a) { return 0xFF000000u | a[0] | (a[1] << 8) | (a[2] << 16); }
inline void plotXRGB8888(uint8_t* a, uint32_t c) { *reinterpret_cast<uint32_t*>(a) = c & 0x00FFFFFF; }
inline uint32_t pointXRGB8888(const uint8_t* a) {
  return 0xFF000000u | *reinterpret_cast<const uint32_t*>(a);
}
inline void plotARGB8888(uint8_t* a, uint32_t c) { *reinterpret_cast<uint32_t*>(a) = c; }
inline uint32_t pointARGB8888(const uint8_t* a) { return *reinterpret_cast<const uint32_t*>(a); }
// On i386 the routines take their arguments in registers: they are called once per pixel.
#if defined(__i386__)
#define KR_PIXEL_CALL __attribute__((regparm(3)))
#else
#define KR_PIXEL_CALL
#endif
using PlotFn = void(KR_PIXEL_CALL*)(const PixelFormat& f, uint8_t* address, uint32_t argb);
using PointFn = uint32_t(KR_PIXEL_CALL*)(const PixelFormat& f, const uint8_t* address);

struct PixelFormat {
  int depth = 0;          // bits per pixel: 16, 24 or 32
  int bytesPerPixel = 0;  // depth / 8
  uint32_t alphaMask = 0, redMask = 0, greenMask = 0, blueMask = 0;
  uint32_t fillBits = 0;  // ORed into every unpacked colour for the channels the format lacks
  // Per channel in the order alpha, red, green, blue: the right shift, then the left shift.
  uint8_t shifts[8] = {};
  PlotFn plot = nullptr;
  PointFn point = nullptr;
  PixelFamily family = PixelFamily::Generic;  // which routines plot and point are

  // Sets up the format from its depth and channel masks (contiguous runs of bits). Returns false for a
  // depth other than 16, 24 or 32.
  bool setup(int depth, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue);

  uint32_t pack(uint32_t argb) const {
    uint32_t v = 0;
    v |= ((argb >> shifts[0]) << shifts[1]) & alphaMask;
    v |= ((argb >> shifts[2]) << shifts[3]) & redMask;
    v |= ((argb >> shifts[4]) << shifts[5]) & greenMask;
    v |= ((argb >> shifts[6]) << shifts[7]) & blueMask;
    return v;
  }
  uint32_t unpack(uint32_t pixel) const {
    uint32_t v = fillBits;
    v |= ((pixel & alphaMask) >> shifts[1]) << shifts[0];
    v |= ((pixel & redMask) >> shifts[3]) << shifts[2];
    v |= ((pixel & greenMask) >> shifts[5]) << shifts[4];
    v |= ((pixel & blueMask) >> shifts[7]) << shifts[6];
    return v;
  }
  // Bits of a packed pixel that belong to some channel (used to compare pixels with a colour key).
  uint32_t channelBits() const { return alphaMask | redMask | greenMask | blueMask; }
  bool sameLayout(const PixelFormat& o) const {
    return depth == o.depth && alphaMask == o.alphaMask && redMask == o.redMask && greenMask == o.greenMask &&
           blueMask == o.blueMask;
  }
};

// The layouts the displays use.
PixelFormat pixelFormatRGB565();
PixelFormat pixelFormatRGB24();   // red 0xFF0000, green 0xFF00, blue 0xFF in 3 bytes
PixelFormat pixelFormatXRGB32();  // 32-bit without alpha
PixelFormat pixelFormatARGB32();  // 32-bit with alpha 0xFF000000
// The display format for a depth of 16, 24 or 32 (alpha never part of a display format).
PixelFormat pixelFormatForDepth(int depth);

// Raw stores and loads of one packed pixel of 2, 3 or 4 bytes, least significant byte first.
inline void storePixel(uint8_t* p, int bytesPerPixel, uint32_t v) {
  switch (bytesPerPixel) {
    case 2:
      *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
      break;
    case 3:
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    case 4:
      *reinterpret_cast<uint32_t*>(p) = v;
      break;
  }
}
inline uint32_t loadPixel(const uint8_t* p, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 2:
      return *reinterpret_cast<const uint16_t*>(p);
    case 3:
      return p[0] | (p[1] << 8) | (p[2] << 16);
    case 4:
      return *reinterpret_cast<const uint32_t*>(p);
  }
  return 0;
}
