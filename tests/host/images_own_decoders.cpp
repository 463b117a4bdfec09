// The BMP and TGA decoders give, for every file FreeImage decodes correctly, exactly FreeImage's colours
// (as FreeImage's own 32-bit conversion gives them): programs that loaded those files before see the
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
#include "gfx/picture_tga.h"

namespace {

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream f(std::string(KR_TEST_SOURCE_DIR) + "/fixtures/images/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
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
    const bool isBmp = bytes[0] == 'B' && bytes[1] == 'M';
    auto ours = isBmp ? decodeBmp(bytes.data(), bytes.size()) : decodeTga(bytes.data(), bytes.size());
    ASSERT_TRUE(ours) << name;

    FIMEMORY* mem =
        FreeImage_OpenMemory(const_cast<uint8_t*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    FIBITMAP* loaded = FreeImage_LoadFromMemory(isBmp ? FIF_BMP : FIF_TARGA, mem, 0);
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
}

}  // namespace
