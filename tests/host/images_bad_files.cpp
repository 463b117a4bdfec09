// Truncated and corrupted picture files of every format: decoding never crashes or hangs; a file cut
// inside its pixel data gives no picture; a corrupted one gives none or a picture whose every row can be
// read. Bounded: a fixed set of cuts and a fixed
// number of seeded mutations per fixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gfx/picture_decoder.h"

namespace {

const char* const kFixtures[] = {"quad.bmp",
                                 "quad8.bmp",
                                 "quad.png",
                                 "quad_alpha.png",
                                 "quad.jpg",
                                 "quad.tga",
                                 "quad.pcx",
                                 "quad.lbm",
                                 "strip.png",
                                 "variants/bmp124_rle8.bmp",
                                 "variants/bmp108_rle4.bmp",
                                 "variants/bmp124_bf1010102.bmp",
                                 "variants/bmp12_4.bmp",
                                 "variants/tga9_map16_first40.tga",
                                 "variants/tga10_32_topleft.tga",
                                 "variants/png_grey16.png",
                                 "variants/jpeg_stray_bytes.jpg",
                                 "variants/jpeg_bad_exif.jpg"};

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream f(std::string(KR_TEST_SOURCE_DIR) + "/fixtures/images/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Decodes the bytes from a file that keeps the fixture's extension (so the name rule is exercised too)
// and reads every pixel of whatever comes back.
bool decodes(const std::vector<uint8_t>& bytes, const std::string& name) {
  const std::string path = "/tmp/kr_bad_" + std::to_string(getpid()) + "_" + name.substr(name.rfind('/') + 1);
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto picture = DecodedPicture::load(path.c_str());
  unlink(path.c_str());
  if (!picture) return false;
  EXPECT_GT(picture->width(), 0);
  EXPECT_GT(picture->height(), 0);
  uint32_t sum = 0;
  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x) sum += picture->row(y)[x];
  (void)sum;
  return true;
}

TEST(ImagesBadFiles, FixturesDecode) {
  for (const char* name : kFixtures) EXPECT_TRUE(decodes(readFixture(name), name)) << name;
}

TEST(ImagesBadFiles, TruncatedFilesNeverCrash) {
  for (const char* name : kFixtures) {
    const std::vector<uint8_t> whole = readFixture(name);
    ASSERT_FALSE(whole.empty()) << name;
    std::vector<size_t> cuts{0, 1, 2, 3, 4, 8, 14, 18, 26, 33, 54, 100, 128};
    for (size_t n = 1; n < 16; ++n) cuts.push_back(whole.size() * n / 16);
    cuts.push_back(whole.size() - 1);
    for (size_t cut : cuts) {
      if (cut >= whole.size()) continue;
      const bool decoded =
          decodes(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)), name);
      // Cut inside the pixel data (only trailers such as TGA's footer may be missing): no picture.
      if (cut <= whole.size() * 8 / 10) {
        EXPECT_FALSE(decoded) << name << " cut at " << cut;
      }
    }
  }
}

TEST(ImagesBadFiles, CorruptedFilesNeverCrash) {
  std::mt19937 rng(2024);
  for (const char* name : kFixtures) {
    const std::vector<uint8_t> whole = readFixture(name);
    for (int i = 0; i < 150; ++i) {
      std::vector<uint8_t> bytes = whole;
      const int changes = std::uniform_int_distribution<int>(1, 8)(rng);
      // Half the mutants hit the first 64 bytes, where the headers and sizes live.
      const size_t span = (i & 1) ? std::min<size_t>(64, bytes.size()) : bytes.size();
      for (int c = 0; c < changes; ++c) {
        const size_t at = std::uniform_int_distribution<size_t>(0, span - 1)(rng);
        const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
        bytes[at] = kind == 0 ? static_cast<uint8_t>(rng()) : kind == 1 ? 0xFF : 0x00;
      }
      decodes(bytes, name);
    }
  }
}

// A few bytes that declare the largest picture accepted (8192 × 8192) and hold almost none of its pixels
// give no picture, refused before the picture's 256 MB are allocated (a fuzz finding: a 72-byte
// run-length TGA allocated and cleared 34 MB, then found its data missing).
TEST(ImagesBadFiles, TinyFilesDeclaringHugePicturesGiveNone) {
  std::vector<uint8_t> tgaRaw(18 + 64, 0x40), tgaRuns(18 + 64, 0x81), bmp(54 + 64, 0x40);
  for (std::vector<uint8_t>* tga : {&tgaRaw, &tgaRuns}) {
    std::vector<uint8_t>& t = *tga;
    std::fill(t.begin(), t.begin() + 18, 0);
    t[2] = tga == &tgaRaw ? 2 : 10;  // true colour, raw or run-length
    t[13] = 0x20, t[15] = 0x20;      // 8192 × 8192
    t[16] = 24;
  }
  const uint8_t bmpHeader[54] = {'B', 'M', 0, 0, 0,    0, 0, 0, 0,    0, 54, 0, 0, 0,  40,
                                 0,   0,   0, 0, 0x20, 0, 0, 0, 0x20, 0, 0,  1, 0, 24, 0};
  std::copy(std::begin(bmpHeader), std::end(bmpHeader), bmp.begin());
  EXPECT_FALSE(decodes(tgaRaw, "huge_raw.tga"));
  EXPECT_FALSE(decodes(tgaRuns, "huge_runs.tga"));
  EXPECT_FALSE(decodes(bmp, "huge.bmp"));
}

// Every input that coverage-guided fuzzing (tools/fuzz.sh) found faulty decodes safely: no crash, and
// any picture it gives can be read whole. The fuzz target's first byte picks the name's extension.
TEST(ImagesBadFiles, FuzzFindingsDecodeSafely) {
  static const char* const kExtensions[8] = {".bmp", ".png", ".jpg", ".tga", ".pcx", ".iff", ".lbm", ""};
  const std::filesystem::path dir = std::filesystem::path(KR_TEST_SOURCE_DIR) / "../fuzz/regressions/picture";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (bytes.empty()) continue;
    const std::string name = entry.path().filename().string() + kExtensions[bytes[0] & 7];
    decodes(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()), name);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
