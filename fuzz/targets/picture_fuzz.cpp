// LoadImage's decoding of a picture file: the format from the contents (else the name), the structure
// checks, then our BMP, TGA and JPEG readers or FreeImage for PNG, PCX and IFF.
//
// The first byte picks the file's name (whose extension decides when the contents say nothing, as for
// a TGA without a footer); the rest is the file.
#include <cstdlib>

#include "gfx/picture_decoder.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static const char* const kNames[8] = {".bmp", ".png", ".jpg", ".tga", ".pcx", ".iff", ".lbm", ""};
  if (size < 1) return 0;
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
