// Per-format structure checks for the FreeImage readers that trust their headers (see picture_precheck.h).
#include "gfx/picture_precheck.h"

#include <FreeImage.h>

#include <algorithm>

#include "gfx/picture_channels.h"

namespace {

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// PCX: the run-length data must yield every line, and a 256-colour picture needs its palette, which sits
// in the last 769 bytes after a 12.
bool pcxSound(const uint8_t* d, size_t size) {
  if (size < 128) return false;
  const int bits = d[3], planes = d[65];
  const int64_t width = int64_t(readLe16(d + 8)) - readLe16(d + 4) + 1,
                height = int64_t(readLe16(d + 10)) - readLe16(d + 6) + 1;
  const size_t lineBytes = readLe16(d + 66);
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

// JPEG: the frame size from the first start-of-frame marker, found by walking the marker segments
// before any decoding, the way the decoder reads markers. A file that reaches its scan data, or its
// end, without one is refused.
bool jpegSound(const uint8_t* d, size_t size) {
  if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= size) {
    // Stray bytes between segments (a damaged EXIF block running past its length, for one), and a
    // 0xFF 0x00 pair among them, are no marker: the decoder skips them too, with a warning.
    if (d[at] != 0xFF) {
      ++at;
      continue;
    }
    const uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or scan data, before any frame
    const size_t length = be16(d + at + 2);
    if (length > size - at - 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return length >= 8 && pictureSizeAcceptable(be16(d + at + 7), be16(d + at + 5));
    // A length below 2 skips nothing beyond the length itself, as in the decoder (which refuses it
    // where the segment matters, in its tables).
    at += 2 + std::max<size_t>(length, 2);
  }
  return false;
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
    case FIF_PCX:
      return pcxSound(data, size);
    case FIF_JPEG:
      return jpegSound(data, size);
    case FIF_IFF:
      return iffSound(data, size);
    default:
      return size > 0;
  }
}
