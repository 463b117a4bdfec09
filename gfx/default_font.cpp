// The display's default font, and freeing every font of a display.
#include "gfx/font.h"
#include "gfx/font_raster.h"
#include "gfx/graphics.h"

Font* loadDefaultFont(Graphics& g) { return loadFont(g, "courier", 12, 0); }

void freeAllFonts(Graphics& g) {
  while (Font* f = g.fonts.any()) freeFont(g, f);
  // Font files offered to the face look-up stay only as long as the display that loaded them.
  if (!g.fontFiles.empty()) unregisterFontFiles();
  g.fontFiles.clear();
}
