// The 24-bit BMP writer of SaveBuffer and SaveImage: a 14-byte file header, a 40-byte information
// header, then the rows from the bottom canvas row up, blue-green-red, each padded to a multiple of 4.
#include "gfx/bmp_writer.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "gfx/canvas.h"

namespace {

void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool saveBMP(Canvas& canvas, const char* path) {
  const int width = canvas.width(), height = canvas.height();
  const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
  if (!file) return false;

  uint8_t header[54] = {};
  header[0] = 'B', header[1] = 'M';
  put32(header + 2, 54 + static_cast<uint32_t>(height) * rowSize);
  put32(header + 10, 54);
  put32(header + 14, 40);
  put32(header + 18, static_cast<uint32_t>(width));
  put32(header + 22, static_cast<uint32_t>(height));
  put16(header + 26, 1);
  put16(header + 28, 24);
  bool ok = std::fwrite(header, sizeof header, 1, file.get()) == 1;

  std::vector<uint8_t> row(rowSize, 0);
  canvas.lock();
  for (int y = height - 1; ok && y >= 0; --y) {
    uint8_t* out = row.data();
    for (int x = 0; x < width; ++x, out += 3) {
      uint32_t argb = canvas.readPixelFast(x, y);
      out[0] = static_cast<uint8_t>(argb);
      out[1] = static_cast<uint8_t>(argb >> 8);
      out[2] = static_cast<uint8_t>(argb >> 16);
    }
    ok = std::fwrite(row.data(), rowSize, 1, file.get()) == 1;
  }
  canvas.unlock();
  // A failed flush or close (a full disk) is a failed save too.
  FILE* f = file.release();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}
