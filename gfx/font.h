// Fonts: glyphs rendered once, when the font is loaded, into an atlas canvas (white on black); drawing
// text afterwards only copies glyph rectangles.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/handle_registry.h"

class Canvas;
class Graphics;

// Style bits of loadFont.
constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontUnderline = 4;

struct Font : Handled {
  Graphics* graphics = nullptr;
  Canvas* atlas = nullptr;  // every glyph, white on black; its mask colour is white
  int maxWidth = 0;
  int height = 0;  // cell height, also the height of every atlas row
  int firstChar = 0;
  int endChar = 0;  // last code + 1
  int defaultChar = 0;
  std::vector<uint32_t> positions;  // per code: atlas x << 16 | atlas y
  std::vector<int32_t> widths;      // per code, pixels
  // The atlas' ink as horizontal runs, per code: runs [runStart[i], runStart[i + 1]) of runs. Drawing
  // fills these runs in the text colour, which gives exactly the pixels of colouring the glyphs on the
  // scratch canvas and copying them with black as the mask colour, without the two copies per glyph.
  struct InkRun {
    int16_t y, x, length;
  };
  std::vector<InkRun> runs;
  std::vector<uint32_t> runStart;

  // The table index of a byte code (codes outside the font use defaultChar).
  int index(unsigned char code) const {
    return (code >= firstChar && code < endChar) ? code - firstChar : defaultChar - firstChar;
  }
  int width(unsigned char code) const { return widths[index(code)]; }
  bool hasChar(int code) const { return code >= firstChar && code < endChar; }
  int stringWidth(std::string_view text) const;
};

// Loads a font by face name (or from a font file: "fonts\myfont.ttf" registers that file for the
// display's life and asks for the face "myfont"). style: kFontBold | kFontItalic | kFontUnderline.
// Returns null when the font or its canvases cannot be made.
Font* loadFont(Graphics& g, std::string_view name, int height, int style);
// Removes a font from its display's set and destroys it; a font not in the set is ignored.
void freeFont(Graphics& g, Font* font);

// Draws text with the canvas' font and colour at (x, y) (origin applied by the blits), clipped to the
// viewport character by character before anything is drawn.
void drawText(Canvas& canvas, int x, int y, std::string_view text);
