// Font atlases: glyphs laid out in rows no wider than the front buffer, every glyph in its own cell,
// pure white ink on black, and the widths that measuring uses.
#include <gtest/gtest.h>

#include <string>

#include "gfx/canvas.h"
#include "gfx/font.h"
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
    Graphics g(nullptr, c.displayWidth, 50, pixelFormatXRGB32(), true, 60);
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
    freeFont(g, f);
    EXPECT_FALSE(isFont(g, f));
  }
}

}  // namespace
