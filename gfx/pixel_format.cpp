// PixelFormat set-up and its plot and point routines, one per layout family.
#include "gfx/pixel_format.h"

namespace {

// Generic routines: any masks, through the shifts.
template <int B>
KR_PIXEL_CALL void plotGeneric(const PixelFormat& f, uint8_t* a, uint32_t argb) {
  // Packs through the format's shifts and masks, then stores the low B bytes, least significant
  // first.
  storePixel(a, B, f.pack(argb));
}
template <int B>
KR_PIXEL_CALL uint32_t pointGeneric(const PixelFormat& f, const uint8_t* a) {
  // Reads B bytes and unpacks them; channels the format lacks come from fillBits.
  return f.unpack(loadPixel(a, B));
}

// The routines of the families with stores and loads of their own.
KR_PIXEL_CALL void plot565(const PixelFormat&, uint8_t* a, uint32_t c) { plotRGB565(a, c); }
KR_PIXEL_CALL uint32_t point565(const PixelFormat&, const uint8_t* a) { return pointRGB565(a); }
KR_PIXEL_CALL void plot888(const PixelFormat&, uint8_t* a, uint32_t c) { plotRGB888(a, c); }
KR_PIXEL_CALL uint32_t point888(const PixelFormat&, const uint8_t* a) { return pointRGB888(a); }
KR_PIXEL_CALL void plotX888(const PixelFormat&, uint8_t* a, uint32_t c) { plotXRGB8888(a, c); }
KR_PIXEL_CALL uint32_t pointX888(const PixelFormat&, const uint8_t* a) { return pointXRGB8888(a); }
KR_PIXEL_CALL void plotA888(const PixelFormat&, uint8_t* a, uint32_t c) { plotARGB8888(a, c); }
KR_PIXEL_CALL uint32_t pointA888(const PixelFormat&, const uint8_t* a) { return pointARGB8888(a); }

// Shifts of one channel: right = base + 8 - N, left = L (lowest set bit); a zero mask gives (base, 0).
void channelShifts(uint32_t mask, int base, uint8_t* out) {
  // With a zero mask, pack ANDs that channel away and unpack adds nothing for it, so only fillBits
  // supplies it (0xFF).
  if (!mask) {
    out[0] = static_cast<uint8_t>(base);
    out[1] = 0;
    return;
  }
  int low = __builtin_ctz(mask);
  int n = __builtin_popcount(mask);
  // Worked for the green of 5-6-5 (mask 0x07E0, base 8): n = 6, low = 5, so right = 10 and left =
  // 5. pack then moves ARGB bits 15..10 to bits 10..5, and unpack moves them back to bits 15..10
  // with bits 9..8 zero.
  int right = base + 8 - n;
  // A mask wider than base + 8 bits would give a negative shift, which is undefined for C++
  // shifts, so it is held at 0.
  out[0] = static_cast<uint8_t>(right < 0 ? 0 : right);
  out[1] = static_cast<uint8_t>(low);
}

}  // namespace

bool PixelFormat::setup(int bits, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  // On false no field has been changed yet.
  if (bits != 16 && bits != 24 && bits != 32) return false;
  depth = bits;
  bytesPerPixel = bits / 8;
  alphaMask = a, redMask = r, greenMask = g, blueMask = b;
  // One 0xFF byte for each absent channel: the XRGB32 masks give 0xFF000000.
  fillBits = (a ? 0 : 0xFF000000u) | (r ? 0 : 0x00FF0000u) | (g ? 0 : 0x0000FF00u) | (b ? 0 : 0x000000FFu);
  channelShifts(a, 24, shifts + 0);
  channelShifts(r, 16, shifts + 2);
  channelShifts(g, 8, shifts + 4);
  channelShifts(b, 0, shifts + 6);
  bool std888 = r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
  family = PixelFamily::Generic;
  // The fixed-routine families need exactly these masks; 5-6-5 with any alpha mask, for one, falls
  // through to the generic routines.
  if (bits == 16 && a == 0 && r == 0xF800 && g == 0x07E0 && b == 0x001F) {
    plot = plot565, point = point565, family = PixelFamily::RGB565;
  } else if (bits == 24 && std888 && a == 0) {
    plot = plot888, point = point888, family = PixelFamily::RGB888;
  } else if (bits == 32 && std888 && a == 0) {
    plot = plotX888, point = pointX888, family = PixelFamily::XRGB8888;
  } else if (bits == 32 && std888 && a == 0xFF000000u) {
    plot = plotA888, point = pointA888, family = PixelFamily::ARGB8888;
  } else if (bits == 16) {
    plot = plotGeneric<2>, point = pointGeneric<2>;
  } else if (bits == 24) {
    plot = plotGeneric<3>, point = pointGeneric<3>;
  } else {
    plot = plotGeneric<4>, point = pointGeneric<4>;
  }
  return true;
}

namespace {
// setup's result is dropped; every caller here passes 16, 24 or 32.
PixelFormat formatOf(int bits, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  PixelFormat f;
  f.setup(bits, a, r, g, b);
  return f;
}
}  // namespace

PixelFormat pixelFormatRGB565() { return formatOf(16, 0, 0xF800, 0x07E0, 0x001F); }
PixelFormat pixelFormatRGB24() { return formatOf(24, 0, 0xFF0000, 0xFF00, 0xFF); }
PixelFormat pixelFormatXRGB32() { return formatOf(32, 0, 0xFF0000, 0xFF00, 0xFF); }
PixelFormat pixelFormatARGB32() { return formatOf(32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF); }
// Any depth other than 16 or 24, even an invalid one, gives XRGB32.
PixelFormat pixelFormatForDepth(int depth) {
  switch (depth) {
    case 16:
      return pixelFormatRGB565();
    case 24:
      return pixelFormatRGB24();
    default:
      return pixelFormatXRGB32();
  }
}
