// Placeholder font hooks until the font code provides them: no default font, nothing to free.
#include "gfx/graphics.h"

Font* loadDefaultFont(Graphics&) { return nullptr; }
void freeAllFonts(Graphics& g) { g.fonts.clear(); }
