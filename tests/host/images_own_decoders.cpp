// The BMP, TGA and JPEG decoders give, for every file FreeImage decodes correctly, exactly FreeImage's
// colours (as FreeImage's own 32-bit conversion gives them): programs that loaded those files before see the
// same pixels. The cases are the fixtures of the image tests, made by make_fixtures.cpp and
// make_variants.py; variants FreeImage decodes wrongly or not at all (newer BMP headers, custom bit
// fields, colour-map offsets, 15-bit maps) are checked against their written values by the module test
// images.picture_variants instead.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/picture_bmp.h"
#include "gfx/picture_jpeg.h"
#include "gfx/picture_tga.h"

namespace {

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream f(std::string(KR_TEST_SOURCE_DIR) + "/fixtures/images/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Compares our decoding of `bytes` with FreeImage's, colour by colour.
void expectSameAsFreeImage(const std::vector<uint8_t>& bytes, FREE_IMAGE_FORMAT fif,
                           const std::string& name) {
  auto ours = fif == FIF_BMP     ? decodeBmp(bytes.data(), bytes.size())
              : fif == FIF_TARGA ? decodeTga(bytes.data(), bytes.size())
                                 : decodeJpeg(bytes.data(), bytes.size());
  ASSERT_TRUE(ours) << name;
  FIMEMORY* mem = FreeImage_OpenMemory(const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  FIBITMAP* loaded = FreeImage_LoadFromMemory(fif, mem, 0);
  FreeImage_CloseMemory(mem);
  ASSERT_NE(loaded, nullptr) << name;
  FIBITMAP* theirs = FreeImage_ConvertTo32Bits(loaded);
  FreeImage_Unload(loaded);
  ASSERT_EQ(ours->width(), static_cast<int>(FreeImage_GetWidth(theirs))) << name;
  ASSERT_EQ(ours->height(), static_cast<int>(FreeImage_GetHeight(theirs))) << name;
  int differing = 0;
  for (int y = 0; y < ours->height(); ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(theirs, ours->height() - 1 - y));
    for (int x = 0; x < ours->width(); ++x)
      if ((ours->row(y)[x] & 0xFFFFFF) != (row[x] & 0xFFFFFF) && differing++ == 0)
        ADD_FAILURE() << name << " (" << x << ", " << y << "): ours " << std::hex << ours->row(y)[x]
                      << ", FreeImage " << row[x];
  }
  FreeImage_Unload(theirs);
}

TEST(OwnDecoders, SameColoursAsFreeImageWhereItIsRight) {
  FreeImage_Initialise(FALSE);
  const char* const cases[] = {
      "quad.bmp",
      "quad8.bmp",
      "quad.tga",
      "variants/bmp40_24.bmp",
      "variants/bmp40_8.bmp",
      "variants/bmp40_4.bmp",
      "variants/bmp40_1.bmp",
      "variants/bmp40_16.bmp",
      "variants/bmp40_32.bmp",
      "variants/bmp40_bf565.bmp",
      "variants/bmp40_24_topdown.bmp",
      "variants/bmp12_24.bmp",
      "variants/bmp12_8.bmp",
      "variants/tga2_24.tga",
      "variants/tga2_24_id.tga",
      "variants/tga2_24_topleft.tga",
      "variants/tga2_32_topleft.tga",
      "variants/tga2_16.tga",
      "variants/tga3_8.tga",
      "variants/tga10_24.tga",
      "variants/tga10_32_topleft.tga",
      "variants/tga10_16.tga",
      "variants/tga11_8.tga",
      "variants/tga1_map24_first0.tga",
      "variants/tga1_map32_first0.tga",
  };
  for (const char* name : cases) {
    const std::vector<uint8_t> bytes = readFixture(name);
    ASSERT_FALSE(bytes.empty()) << name;
    expectSameAsFreeImage(bytes, bytes[0] == 'B' && bytes[1] == 'M' ? FIF_BMP : FIF_TARGA, name);
  }
}

// JPEGs as FreeImage writes them (baseline in three subsamplings, progressive, grey) from the strip
// fixture, and the fixtures: decoded alike by libjpeg-turbo directly and by FreeImage.
TEST(OwnDecoders, JpegAsFreeImageDecodesIt) {
  FreeImage_Initialise(FALSE);
  for (const char* name : {"quad.jpg", "variants/jpeg_stray_bytes.jpg", "variants/jpeg_bad_exif.jpg"})
    expectSameAsFreeImage(readFixture(name), FIF_JPEG, name);
  FIBITMAP* strip =
      FreeImage_Load(FIF_PNG, (std::string(KR_TEST_SOURCE_DIR) + "/fixtures/images/strip.png").c_str());
  ASSERT_NE(strip, nullptr);
  FIBITMAP* rgb = FreeImage_ConvertTo24Bits(strip);
  FIBITMAP* grey = FreeImage_ConvertToGreyscale(strip);
  const struct {
    const char* what;
    FIBITMAP* picture;
    int flags;
  } cases[] = {{"4:2:0", rgb, JPEG_QUALITYGOOD | JPEG_SUBSAMPLING_420},
               {"4:2:2", rgb, JPEG_QUALITYNORMAL | JPEG_SUBSAMPLING_422},
               {"4:4:4", rgb, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444},
               {"progressive", rgb, JPEG_PROGRESSIVE | JPEG_QUALITYAVERAGE},
               {"grey", grey, JPEG_QUALITYGOOD}};
  for (const auto& c : cases) {
    FIMEMORY* mem = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, c.picture, mem, c.flags)) << c.what;
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    expectSameAsFreeImage(std::vector<uint8_t>(data, data + size), FIF_JPEG, c.what);
    FreeImage_CloseMemory(mem);
  }
  FreeImage_Unload(grey);
  FreeImage_Unload(rgb);
  FreeImage_Unload(strip);
}

}  // namespace
