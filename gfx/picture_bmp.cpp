// The BMP decoder (see picture_bmp.h).
#include "gfx/picture_bmp.h"

#include "gfx/picture_channels.h"
#include "gfx/picture_precheck.h"

namespace {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct BmpLayout {
  int64_t width = 0, height = 0;
  bool topDown = false;
  int bits = 0;
  uint32_t compression = kRgb;
  ChannelMask red, green, blue, alpha;
  uint32_t palette[256] = {};  // ARGB, opaque; entries the file lacks stay black
};

// Reads the headers and the palette. `pixels` is set to the pixel data's offset.
bool readLayout(const uint8_t* d, size_t size, BmpLayout& b, size_t& pixels) {
  if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t header = readLe32(d + 14);
  const uint8_t* h = d + 14;
  size_t paletteEntry = 4, paletteCount = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  bool haveMasks = false;
  size_t after = 14 + size_t(header);  // the first byte after the headers (and masks)
  if (header == 12) {
    b.width = readLe16(h + 4), b.height = readLe16(h + 6), b.bits = readLe16(h + 10);
    paletteEntry = 3;
  } else if (header >= 40 && header <= 124 && size >= 14 + size_t(header)) {
    b.width = static_cast<int32_t>(readLe32(h + 4));
    b.height = static_cast<int32_t>(readLe32(h + 8));
    b.bits = readLe16(h + 14), b.compression = readLe32(h + 16);
    paletteCount = readLe32(h + 32);
    if (header == 64 && b.compression > kRle4) return false;  // OS/2 2.x: 3 and 4 mean other things
    if (b.compression == kBitFields || b.compression == kAlphaBitFields) {
      const size_t count = b.compression == kAlphaBitFields ? 4 : 3;
      if (header >= 52 && header != 64) {
        for (size_t i = 0; i < 4 && 40 + 4 * i + 4 <= header; ++i) masks[i] = readLe32(h + 40 + 4 * i);
      } else {  // a 40-byte header: the masks follow it
        if (size < after + 4 * count) return false;
        for (size_t i = 0; i < count; ++i) masks[i] = readLe32(d + after + 4 * i);
        after += 4 * count;
      }
      haveMasks = true;
    } else if (header >= 56 && header != 64) {
      masks[3] = readLe32(h + 52);  // an alpha mask may come with plain 32-bit pixels
    }
  } else {
    return false;
  }
  if (b.height < 0) b.height = -b.height, b.topDown = true;
  if (!pictureSizeAcceptable(b.width, b.height)) return false;

  switch (b.compression) {
    case kRgb:
      if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 16 && b.bits != 24 && b.bits != 32)
        return false;
      break;
    case kRle8:
      if (b.bits != 8 || b.topDown) return false;
      break;
    case kRle4:
      if (b.bits != 4 || b.topDown) return false;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (b.bits != 16 && b.bits != 32) return false;
      break;
    default:
      return false;  // embedded JPEG or PNG, Huffman, RLE24
  }
  if (!haveMasks && b.bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (!haveMasks && b.bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (b.bits > 8 && b.bits != 24 &&
      (!b.red.set(masks[0]) || !b.green.set(masks[1]) || !b.blue.set(masks[2]) || !b.alpha.set(masks[3])))
    return false;

  if (b.bits <= 8) {
    const size_t maxEntries = size_t(1) << b.bits;
    if (paletteCount == 0 || paletteCount > maxEntries) paletteCount = maxEntries;
    for (size_t i = 0; i < paletteCount && after + paletteEntry * (i + 1) <= size; ++i) {
      const uint8_t* e = d + after + paletteEntry * i;
      b.palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
  }
  // The pixel data starts where the file header says; a zero offset (some writers leave it) means
  // right after the palette.
  const uint32_t offset = readLe32(d + 10);
  pixels = offset ? offset : after + (b.bits <= 8 ? paletteEntry * paletteCount : 0);
  return pixels < size;
}

// Row r of the file (0 = the first stored) is picture row:
int pictureRow(const BmpLayout& b, int64_t r) { return static_cast<int>(b.topDown ? r : b.height - 1 - r); }

// Bytes of one stored row of an uncompressed picture (rows are padded to 32 bits).
uint64_t rowStride(const BmpLayout& b) { return (uint64_t(b.width) * b.bits + 31) / 32 * 4; }

bool decodeRows(const BmpLayout& b, const uint8_t* p, size_t avail, DecodedPicture& out) {
  const uint64_t stride = rowStride(b);
  if (stride * uint64_t(b.height) > avail) return false;
  const int w = static_cast<int>(b.width);
  for (int64_t r = 0; r < b.height; ++r, p += stride) {
    uint32_t* dst = out.mutableRow(pictureRow(b, r));
    switch (b.bits) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / b.bits, mask = (1 << b.bits) - 1;
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - b.bits * (x % perByte + 1);
          dst[x] = b.palette[(p[x / perByte] >> shift) & mask];
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x)
          dst[x] = 0xFF000000u | uint32_t(p[3 * x + 2]) << 16 | uint32_t(p[3 * x + 1]) << 8 | p[3 * x];
        break;
      default: {  // 16 or 32 bits under the masks
        for (int x = 0; x < w; ++x) {
          const uint32_t v = b.bits == 16 ? readLe16(p + 2 * x) : readLe32(p + 4 * x);
          dst[x] =
              b.alpha.value(v, 255) << 24 | b.red.value(v) << 16 | b.green.value(v) << 8 | b.blue.value(v);
        }
      }
    }
  }
  return true;
}

// RLE8 and RLE4: pairs of (count, index) runs, and escapes (0, code): end of line, end of bitmap,
// a delta move, or an absolute run padded to a 16-bit word. Rows are stored bottom-up. The data must
// reach its end-of-bitmap code or fill every row; a run past a row's end is cut there.
bool decodeRuns(const BmpLayout& b, const uint8_t* p, size_t avail, DecodedPicture& out) {
  const bool nibbles = b.compression == kRle4;
  const int64_t w = b.width, h = b.height;
  for (int64_t r = 0; r < h; ++r) {  // what no run writes is entry 0's colour
    uint32_t* dst = out.mutableRow(pictureRow(b, r));
    for (int64_t x = 0; x < w; ++x) dst[x] = b.palette[0];
  }
  int64_t x = 0, y = 0;
  auto put = [&](int index) {
    if (x < w && y < h) out.mutableRow(pictureRow(b, y))[x] = b.palette[index];
    ++x;
  };
  size_t at = 0;
  while (y < h) {
    if (avail - at < 2) return false;
    const uint8_t count = p[at], code = p[at + 1];
    at += 2;
    if (count) {
      for (int i = 0; i < count; ++i) put(nibbles ? (i & 1 ? code & 15 : code >> 4) : code);
    } else if (code == 0) {
      x = 0, ++y;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (avail - at < 2) return false;
      x += p[at], y += p[at + 1];
      at += 2;
    } else {
      const size_t bytes = nibbles ? (size_t(code) + 1) / 2 : code;
      const size_t padded = bytes + (bytes & 1);
      if (avail - at < bytes) return false;
      for (int i = 0; i < code; ++i)
        put(nibbles ? (i & 1 ? p[at + i / 2] & 15 : p[at + i / 2] >> 4) : p[at + i]);
      at += std::min(padded, avail - at);
    }
  }
  return true;  // every row reached: a missing end-of-bitmap code loses nothing
}

}  // namespace

std::unique_ptr<DecodedPicture> decodeBmp(const uint8_t* data, size_t size) {
  BmpLayout layout;
  size_t pixels = 0;
  if (!readLayout(data, size, layout, pixels)) return nullptr;
  const bool runs = layout.compression == kRle8 || layout.compression == kRle4;
  // Uncompressed rows must all be in the file; checked before the picture is allocated, so that a few
  // bytes cannot declare (and allocate) a picture of hundreds of megabytes. Run-length data may
  // legitimately cover a large picture with a few codes.
  if (!runs && rowStride(layout) * uint64_t(layout.height) > size - pixels) return nullptr;
  std::unique_ptr<DecodedPicture> out =
      DecodedPicture::create(static_cast<int>(layout.width), static_cast<int>(layout.height));
  if (!out) return nullptr;
  const bool ok = runs ? decodeRuns(layout, data + pixels, size - pixels, *out)
                       : decodeRows(layout, data + pixels, size - pixels, *out);
  return ok ? std::move(out) : nullptr;
}
