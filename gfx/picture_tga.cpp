// The TGA decoder (see picture_tga.h).
#include "gfx/picture_tga.h"

#include <vector>

#include "gfx/picture_channels.h"
#include "gfx/picture_precheck.h"

namespace {

// A colour of `bytes` bytes (2: 5-5-5, 3: BGR, 4: BGRA) as opaque-or-own-alpha ARGB.
uint32_t colorOf(const uint8_t* p, size_t bytes) {
  switch (bytes) {
    case 2:
      return argbFrom555(readLe16(p));
    case 3:
      return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    default:
      return readLe32(p);
  }
}

}  // namespace

std::unique_ptr<DecodedPicture> decodeTga(const uint8_t* d, size_t size) {
  if (size < 18) return nullptr;
  const size_t idLength = d[0];
  const int mapType = d[1], imageType = d[2];
  const size_t mapFirst = readLe16(d + 3), mapLength = readLe16(d + 5), mapBits = d[7];
  const int width = readLe16(d + 12), height = readLe16(d + 14), bits = d[16], descriptor = d[17];
  if (mapType > 1 || !pictureSizeAcceptable(width, height)) return nullptr;
  const int kind = imageType & 7;  // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length
  const bool runs = imageType & 8;
  if (kind < 1 || kind > 3 || (imageType & ~11) != 0) return nullptr;

  // The colour map, which a true-colour or grey picture may carry too (it is then skipped).
  size_t at = 18 + idLength;
  std::vector<uint32_t> map;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return nullptr;
    const size_t entryBytes = (mapBits + 7) / 8;
    if (at > size || mapLength * entryBytes > size - at) return nullptr;
    if (kind == 1) {
      map.resize(mapLength);
      for (size_t i = 0; i < mapLength; ++i) map[i] = colorOf(d + at + i * entryBytes, entryBytes);
    }
    at += mapLength * entryBytes;
  } else if (kind == 1) {
    return nullptr;
  }

  size_t pixelBytes;
  if (kind == 1)
    pixelBytes = bits == 8 ? 1 : bits == 16 ? 2 : 0;
  else if (kind == 2)
    pixelBytes = bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0;
  else
    pixelBytes = bits == 8 ? 1 : bits == 16 ? 2 : 0;
  if (!pixelBytes || at > size) return nullptr;

  auto pixel = [&](const uint8_t* p) -> uint32_t {
    if (kind == 1) {
      const size_t index = pixelBytes == 1 ? p[0] : readLe16(p);
      return index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst] : 0xFF000000u;
    }
    if (kind == 3) return (pixelBytes == 2 ? uint32_t(p[1]) << 24 : 0xFF000000u) | p[0] * 0x010101u;
    return colorOf(p, pixelBytes);
  };

  // A file too short for the pixels it declares is refused before the picture is allocated: raw data
  // takes pixelBytes per pixel, and a run-length packet covers at most 128 pixels with 1 + pixelBytes
  // bytes (a few bytes used to declare, and allocate, a picture of hundreds of megabytes).
  const uint64_t total = uint64_t(width) * height;
  const size_t avail = size - at;
  if ((runs ? (total + 127) / 128 * (1 + pixelBytes) : total * pixelBytes) > avail) return nullptr;
  std::unique_ptr<DecodedPicture> out = DecodedPicture::create(width, height);
  if (!out) return nullptr;
  const bool rightToLeft = descriptor & 0x10, topDown = descriptor & 0x20;
  auto place = [&](uint64_t n, uint32_t c) {
    const int row = static_cast<int>(n / width), col = static_cast<int>(n % width);
    out->mutableRow(topDown ? row : height - 1 - row)[rightToLeft ? width - 1 - col : col] = c;
  };
  const uint8_t* p = d + at;
  if (!runs) {
    for (uint64_t n = 0; n < total; ++n) place(n, pixel(p + n * pixelBytes));
    return out;
  }
  // Packets: a header byte, then one pixel repeated (top bit set) or that many raw pixels.
  size_t pos = 0;
  for (uint64_t n = 0; n < total;) {
    if (pos >= avail) return nullptr;
    const uint8_t header = p[pos++];
    const uint64_t count = std::min<uint64_t>((header & 0x7F) + 1u, total - n);
    if (header & 0x80) {
      if (avail - pos < pixelBytes) return nullptr;
      const uint32_t c = pixel(p + pos);
      pos += pixelBytes;
      for (uint64_t i = 0; i < count; ++i) place(n++, c);
    } else {
      if ((avail - pos) / pixelBytes < count) return nullptr;
      for (uint64_t i = 0; i < count; ++i, pos += pixelBytes) place(n++, pixel(p + pos));
    }
  }
  return out;
}
