// Per-format structure checks for the readers that trust their headers (see picture_precheck.h).
#include "gfx/picture_precheck.h"

#include <FreeImage.h>

namespace {

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Whether a BMP run-length stream (RLE8, or RLE4 when `nibbles`) reaches its end-of-bitmap code inside
// the bytes: FreeImage fills whatever a truncated stream leaves out.
bool bmpRunsComplete(const uint8_t* p, size_t avail, bool nibbles) {
  size_t at = 0;
  while (at + 2 <= avail) {
    const uint8_t count = p[at], code = p[at + 1];
    at += 2;
    if (count) continue;         // an encoded run
    if (code == 0) continue;     // end of line
    if (code == 1) return true;  // end of bitmap
    if (code == 2) {             // delta
      at += 2;
      continue;
    }
    size_t bytes = nibbles ? (size_t(code) + 1) / 2 : code;  // absolute run, padded to a word
    at += bytes + (bytes & 1);
  }
  return false;
}

// BMP: uncompressed rows must all lie in the file after the pixel offset; run-length data must end.
bool bmpSound(const uint8_t* d, size_t size) {
  if (size < 26) return false;
  const uint32_t offset = le32(d + 10), header = le32(d + 14);
  int64_t width, height;
  uint32_t bits, compression = 0;
  if (header == 12) {
    width = le16(d + 18), height = le16(d + 20), bits = le16(d + 24);
  } else {
    if (header < 40 || size < 34) return header >= 16;  // other headers are left to FreeImage
    width = static_cast<int32_t>(le32(d + 18)), height = static_cast<int32_t>(le32(d + 22));
    bits = le16(d + 28), compression = le32(d + 30);
  }
  if (height < 0) height = -height;
  if (!pictureSizeAcceptable(width, height) || offset >= size) return false;
  if (compression == 1 || compression == 2)
    return bmpRunsComplete(d + offset, size - offset, compression == 2);
  if (compression != 0 && compression != 3) return true;
  const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
  return stride * uint64_t(height) <= size - offset;
}

// PCX: the run-length data must yield every line, and a 256-colour picture needs its palette, which sits
// in the last 769 bytes after a 12.
bool pcxSound(const uint8_t* d, size_t size) {
  if (size < 128) return false;
  const int bits = d[3], planes = d[65];
  const int64_t width = int64_t(le16(d + 8)) - le16(d + 4) + 1,
                height = int64_t(le16(d + 10)) - le16(d + 6) + 1;
  const size_t lineBytes = le16(d + 66);
  if (!pictureSizeAcceptable(width, height) || planes < 1) return false;
  size_t end = size;
  if (bits == 8 && planes == 1) {
    if (size < 128 + 769 || d[size - 769] != 12) return false;
    end = size - 769;
  }
  const uint64_t need = uint64_t(lineBytes) * planes * uint64_t(height);
  if (d[2] != 1) return need <= end - 128;
  uint64_t produced = 0;
  size_t at = 128;
  while (produced < need) {
    if (at >= end) return false;
    const uint8_t b = d[at++];
    if ((b & 0xC0) == 0xC0) {
      if (at >= end) return false;
      ++at;
      produced += b & 0x3F;
    } else {
      ++produced;
    }
  }
  return true;
}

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
  const size_t pixelBytes = (bits + 7) / 8;
  const uint64_t pixels = uint64_t(width) * height;
  if (imageType >= 1 && imageType <= 3) return pixels * pixelBytes <= size - dataStart;
  if (imageType >= 9 && imageType <= 11) {
    // Run-length packets: a header byte, then one pixel (a run) or n pixels (raw), until every pixel.
    uint64_t done = 0;
    size_t at = dataStart;
    while (done < pixels) {
      if (at >= size) return false;
      const uint8_t packet = d[at++];
      const size_t n = (packet & 0x7F) + 1u;
      const size_t bytes = (packet & 0x80) ? pixelBytes : n * pixelBytes;
      if (bytes > size - at) return false;
      at += bytes;
      done += n;
    }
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
    case FIF_BMP:
      return bmpSound(data, size);
    case FIF_PCX:
      return pcxSound(data, size);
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
