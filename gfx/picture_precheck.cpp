// Per-format structure checks for the readers that trust their headers (see picture_precheck.h).
#include "gfx/picture_precheck.h"

#include <FreeImage.h>

namespace {

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// TGA: the 18-byte header, the image id and the colour map must lie inside the file, and an uncompressed
// picture needs all its pixel bytes.
bool targaSound(const uint8_t* d, size_t size) {
  if (size < 18) return false;
  const size_t idLength = d[0];
  const int mapType = d[1], imageType = d[2];
  const size_t mapLength = le16(d + 5), mapEntryBits = d[7];
  const int width = le16(d + 12), height = le16(d + 14), bits = d[16];
  if (mapType > 1) return false;
  const size_t mapBytes = mapType ? mapLength * ((mapEntryBits + 7) / 8) : 0;
  const size_t dataStart = 18 + idLength + mapBytes;
  if (dataStart >= size) return false;
  if (!pictureSizeAcceptable(width, height)) return false;
  if (imageType >= 1 && imageType <= 3) {
    const uint64_t need = uint64_t(width) * height * ((bits + 7) / 8);
    if (need > size - dataStart) return false;
  }
  return true;
}

// WBMP: type 0, a zero fixed header, width and height as multi-byte integers, then uncompressed rows of
// one bit per pixel.
bool readMultiByte(const uint8_t* d, size_t size, size_t& at, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= size) return false;
    const uint8_t b = d[at++];
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}
bool wbmpSound(const uint8_t* d, size_t size) {
  size_t at = 0;
  uint32_t type, width, height;
  if (!readMultiByte(d, size, at, type) || type != 0 || at >= size) return false;
  if (d[at++] & 0x80) return false;  // extension headers are not used by type 0
  if (!readMultiByte(d, size, at, width) || !readMultiByte(d, size, at, height)) return false;
  if (!pictureSizeAcceptable(width, height)) return false;
  return uint64_t((width + 7) / 8) * height <= size - at;
}

// Output bytes that a ByteRun1 stream of `avail` bytes yields for `rows` rows of `rowBytes` each, or
// false when the stream ends before every row is complete or a run overflows its row.
bool byteRunComplete(const uint8_t* p, size_t avail, uint64_t rows, size_t rowBytes) {
  size_t at = 0;
  for (uint64_t r = 0; r < rows; ++r) {
    size_t filled = 0;
    while (filled < rowBytes) {
      if (at >= avail) return false;
      const int8_t n = static_cast<int8_t>(p[at++]);
      if (n >= 0) {
        const size_t count = size_t(n) + 1;
        if (at + count > avail || filled + count > rowBytes) return false;
        at += count, filled += count;
      } else if (n != -128) {
        const size_t count = size_t(1 - n);
        if (at + 1 > avail || filled + count > rowBytes) return false;
        at += 1, filled += count;
      }
    }
  }
  return true;
}

// IFF ILBM/PBM: a FORM whose chunks exactly fill it, inside the file; a BMHD before the BODY; a BODY that
// holds every row (uncompressed) or decodes every row (ByteRun1).
bool iffSound(const uint8_t* d, size_t size) {
  if (size < 12 || be32(d) != be32(reinterpret_cast<const uint8_t*>("FORM"))) return false;
  const uint32_t formSize = be32(d + 4);
  const uint32_t kind = be32(d + 8);
  const bool pbm = kind == be32(reinterpret_cast<const uint8_t*>("PBM "));
  if (!pbm && kind != be32(reinterpret_cast<const uint8_t*>("ILBM"))) return false;
  if (formSize < 4 || formSize > size - 8) return false;
  const size_t end = 8 + size_t(formSize);
  size_t at = 12;
  int width = 0, height = 0, planes = 0, masking = 0, compression = 0;
  bool haveHeader = false;
  while (at < end) {
    if (end - at < 8) return false;
    const uint32_t id = be32(d + at), length = be32(d + at + 4);
    at += 8;
    if (length > end - at) return false;
    const uint8_t* chunk = d + at;
    if (id == be32(reinterpret_cast<const uint8_t*>("BMHD"))) {
      if (length < 20) return false;
      width = be16(chunk), height = be16(chunk + 2);
      planes = chunk[8], masking = chunk[9], compression = chunk[10];
      haveHeader = true;
    } else if (id == be32(reinterpret_cast<const uint8_t*>("BODY"))) {
      if (!haveHeader || !pictureSizeAcceptable(width, height) || compression > 1) return false;
      if (pbm ? planes != 8 : (planes < 1 || (planes > 8 && planes != 24 && planes != 32))) return false;
      const size_t rowBytes = pbm ? size_t((width + 1) & ~1) : size_t(((width + 15) / 16) * 2);
      const uint64_t rows = pbm ? uint64_t(height) : uint64_t(height) * (planes + (masking == 1 ? 1 : 0));
      if (compression == 0) return rows * rowBytes <= length;
      return byteRunComplete(chunk, length, rows, rowBytes);
    }
    // Chunks are padded to an even length; the padding may be missing after the last one.
    at += length + (length & 1);
    if (at > end && at != end + 1) return false;
  }
  return false;  // no BODY
}

}  // namespace

bool pictureStructureSound(int fif, const uint8_t* data, size_t size) {
  switch (fif) {
    case FIF_TARGA:
      return targaSound(data, size);
    case FIF_WBMP:
      return wbmpSound(data, size);
    case FIF_IFF:
      return iffSound(data, size);
    default:
      return size > 0;
  }
}
