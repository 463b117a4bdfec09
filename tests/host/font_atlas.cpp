// Font atlases: glyphs laid out in rows no wider than the front buffer, every glyph in its own cell,
// pure white ink on black, and the widths that measuring uses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/font_raster.h"
#include "gfx/graphics.h"
#include "gfx/pixel_format.h"

namespace {

struct Case {
  const char* face;
  int height;
  int style;
  int displayWidth;
};

TEST(FontAtlas, LayoutAndInkInvariants) {
  const Case cases[] = {
      {"courier", 12, 0, 400},        // the default font on the start-up display
      {"arial", 24, kFontBold, 100},  // a narrow display: the atlas wraps into many rows
      {"times new roman", 17, kFontItalic | kFontUnderline, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Graphics g(c.displayWidth, 50, pixelFormatXRGB32(), true, 60);
    Font* f = loadFont(g, c.face, c.height, c.style);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->height, c.height);
    const Canvas& atlas = *f->atlas;
    int rows = 0, maxWidth = 0;
    for (int i = 0; i < f->endChar - f->firstChar; ++i) {
      int x = static_cast<int>(f->positions[i] >> 16), y = static_cast<int>(f->positions[i] & 0xFFFF);
      int w = f->widths[i];
      maxWidth = std::max(maxWidth, w);
      EXPECT_EQ(y % f->height, 0);
      EXPECT_LE(y + f->height, atlas.height());
      EXPECT_LE(x + w, atlas.width());
      // A glyph starts a new row only where it would pass the front buffer's width.
      if (i > 0) {
        int px = static_cast<int>(f->positions[i - 1] >> 16),
            py = static_cast<int>(f->positions[i - 1] & 0xFFFF);
        if (y == py) {
          EXPECT_EQ(x, px + f->widths[i - 1]);
        } else {
          EXPECT_EQ(y, py + f->height);
          EXPECT_EQ(x, 0);
          EXPECT_GT(px + f->widths[i - 1] + w, c.displayWidth);
          ++rows;
        }
      }
    }
    if (c.displayWidth == 100) {
      EXPECT_GT(rows, 5);
    }
    EXPECT_EQ(f->maxWidth, maxWidth);
    // Only white and black in the atlas: smoothing is off.
    for (int y = 0; y < atlas.height(); ++y)
      for (int x = 0; x < atlas.width(); ++x) {
        uint32_t p = atlas.readPixelFast(x, y) & 0xFFFFFF;
        ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
      }
    // Measuring adds the widths; codes outside the font measure as its default character.
    std::string text = "Krandle \xe9\x01";
    int sum = 0;
    for (unsigned char ch : text) sum += f->widths[f->index(ch)];
    EXPECT_EQ(f->stringWidth(text), sum);
    EXPECT_EQ(f->width(1), f->widths[f->defaultChar - f->firstChar]);
    const int32_t handle = f->handleId;
    EXPECT_EQ(g.fonts.find(handle), f);
    freeFont(g, f);
    EXPECT_EQ(g.fonts.find(handle), nullptr);
  }
  // Cells taller than the display, one glyph a row: positions cannot hold the layout, so the font fails
  // instead of being drawn from a garbled table.
  Graphics g(100, 50, pixelFormatXRGB32(), true, 60);
  EXPECT_EQ(loadFont(g, "courier", 1000, 0), nullptr);
  // A negative height is the character height: the cell adds the face's ascender and descender.
  Font* em = loadFont(g, "courier", -12, 0);
  ASSERT_NE(em, nullptr);
  EXPECT_GT(em->height, 12);
  EXPECT_EQ(em->atlas->height() % em->height, 0);
}

// Every font file installed on the machine (the faces a family name can resolve to).
std::vector<std::string> installedFontFiles() {
  std::vector<std::string> files;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".t1" || ext == ".pfb")
        files.push_back(it->path().string());
    }
  }
  return files;
}

// Ink pixels of one glyph drawn with its cell's top-left corner at (x, y) of a bw x bh buffer.
int inkOf(const RasterFont& font, int code, int bw, int bh, int x, int y) {
  std::vector<uint8_t> buffer(static_cast<size_t>(bw) * bh, 0);
  font.draw(code, buffer.data(), bw, bw, bh, x, y);
  int ink = 0;
  for (uint8_t p : buffer) ink += p != 0;
  return ink;
}

// At the default font's size, no glyph of any installed face loses a row to its cell: its ink clipped
// to the cell's height is all of its ink. (Nimbus Mono PS, which `courier` resolves to where the
// ghostscript fonts are installed, has digits and brackets taller than its rounded ascender.)
TEST(FontRaster, NoGlyphLosesARowToItsCell) {
  const int height = 12;
  std::set<std::string> checked;
  for (const std::string& file : installedFontFiles()) {
    auto font = RasterFont::open("", height, false, false, false, file.c_str());
    if (!font) continue;
    checked.insert(std::filesystem::path(file).filename().string());
    ASSERT_EQ(font->metrics().height, height) << file;
    const int margin = 3 * height, bw = 6 * height;
    std::string clipped;  // the codes whose ink the cell cuts
    for (int code = 32; code < 256; ++code)
      if (inkOf(*font, code, bw, height, margin, 0) !=
          inkOf(*font, code, bw, 2 * margin + height, margin, margin))
        clipped += " " + std::to_string(code);
    EXPECT_EQ(clipped, "") << file;
  }
  // The faces of Debian desktops are among them (tools/setup.sh installs them).
  for (const char* face : {"NimbusMonoPS-Regular.otf", "DejaVuSansMono.ttf", "LiberationMono-Regular.ttf"})
    EXPECT_TRUE(checked.count(face)) << face << " is not installed";
}

// A copy of a monospace face under a family name no installed font has, written to dir/fonts/.
std::string writeRenamedFace(const std::string& dir) {
  std::ifstream in("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return "";
  // The family name in the name table, as Macintosh (one byte a character) and Windows (UTF-16BE)
  // strings; the new name has the same length so no offset changes.
  auto replaceAll = [&](const std::string& from, const std::string& to) {
    for (size_t i = data.find(from); i != std::string::npos; i = data.find(from, i + to.size()))
      data.replace(i, from.size(), to);
  };
  auto utf16 = [](const std::string& s) {
    std::string r;
    for (char c : s) r += std::string(1, '\0') + c;
    return r;
  };
  replaceAll("Liberation Mono", "KrandleTestMono");
  replaceAll(utf16("Liberation Mono"), utf16("KrandleTestMono"));
  std::string folder = dir + "/fonts";
  mkdir(folder.c_str(), 0700);
  std::ofstream(folder + "/KrandleTestMono.ttf", std::ios::binary) << data;
  return folder + "/KrandleTestMono.ttf";
}

// LoadFont of a file offers it to the face look-up and asks for the face its base name names; the
// file is forgotten with the display. (Without it the name falls back to a proportional face.)
TEST(FontFiles, RegisteredForTheDisplaysLife) {
  char dir[] = "/tmp/krandle-fontfile-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = writeRenamedFace(dir);
  if (file.empty()) GTEST_SKIP() << "Liberation Mono is not installed";
  auto monospace = [](const Font* f) { return f && f->width('i') == f->width('W'); };
  {
    Graphics g(400, 300, pixelFormatXRGB32(), true, 60);
    EXPECT_FALSE(monospace(loadFont(g, "KrandleTestMono", 14, 0)));
    // Windows separators, a directory, a base name and an extension.
    std::string name = std::string(dir) + "\\fonts\\KrandleTestMono.ttf";
    EXPECT_TRUE(monospace(loadFont(g, name, 14, 0)));
    EXPECT_EQ(g.fontFiles.size(), 1u);
    EXPECT_TRUE(monospace(loadFont(g, "KrandleTestMono", 14, 0)));
  }
  Graphics next(400, 300, pixelFormatXRGB32(), true, 60);
  EXPECT_FALSE(monospace(loadFont(next, "KrandleTestMono", 14, 0)));
  std::remove(file.c_str());
  rmdir((std::string(dir) + "/fonts").c_str());
  rmdir(dir);
}

}  // namespace
