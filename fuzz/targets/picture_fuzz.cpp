// LoadImage's decoding of a picture file: the format from the contents (else the name), the structure
// checks, then our BMP, TGA and JPEG readers or FreeImage for PNG, PCX and IFF.
//
// The first byte picks the file's name (whose extension decides when the contents say nothing, as for
// a TGA without a footer); the rest is the file.
#include <cstdlib>

#include "gfx/picture_decoder.h"
#include "support/fuzz_file.h"

namespace {

uint32_t le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The pixels a BMP, PNG or PCX header declares (0 when the file is none of these). Run-length BMP,
// deflated PNG and run-length PCX data can legitimately fill a picture of millions of pixels from a
// few bytes; decoding one under the fuzzer's instrumentation takes longer than its one-second limit.
uint64_t declaredPixels(const uint8_t* d, size_t size) {
  if (size >= 26 && d[0] == 'B' && d[1] == 'M') {
    if (le32(d + 14) == 12) return uint64_t(le16(d + 18)) * le16(d + 20);
    const int32_t h = static_cast<int32_t>(le32(d + 22));
    return uint64_t(le32(d + 18)) * (h < 0 ? 0 - uint64_t(uint32_t(h)) : uint64_t(h));
  }
  if (size >= 24 && d[0] == 0x89 && d[1] == 'P') return uint64_t(be32(d + 16)) * be32(d + 20);
  if (size >= 12 && d[0] == 0x0A) return uint64_t(le16(d + 8) + 1) * (le16(d + 10) + 1);
  return 0;
}
constexpr uint64_t kMaxFuzzedPixels = 1u << 20;

}  // namespace

// FreeImage's one-time set-up (every format's plugin) happens here, not inside the first input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pictureFormat(nullptr, 0, "x.png");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static const char* const kNames[8] = {".bmp", ".png", ".jpg", ".tga", ".pcx", ".iff", ".lbm", ""};
  if (size < 1) return 0;
  // Larger pictures are left out (the decoders refuse anything over the size limit before allocating).
  if (declaredPixels(data + 1, size - 1) > kMaxFuzzedPixels) return 0;
  const char* ext = kNames[data[0] & 7];
  const std::string& path = file.write(ext, data + 1, size - 1);
  const std::unique_ptr<DecodedPicture> picture = DecodedPicture::load(path.c_str());
  if (!picture) return 0;
  const int w = picture->width(), h = picture->height();
  if (w <= 0 || h <= 0) std::abort();
  // Every row is readable in full: what LoadImage copies into the image.
  uint32_t sum = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = picture->row(y);
    for (int x = 0; x < w; ++x) sum += row[x];
  }
  // Keeps the reads: a row that is not all readable is a fault AddressSanitizer reports.
  asm volatile("" : : "r"(sum));
  return 0;
}
