/* LoadFont with a font file whose family name differs from its file name draws that file's face: a
 * monospace face copied to "headline.ttf" measures every character alike (the family "headline" does
 * not exist, and its substitute is proportional). The same face asked for by a family name no font
 * has stays the proportional substitute. */
#include "kr.h"
#include "kr_files.h"
#include "kr_text.h"

void _fgraphics(int w, int h, int depth, int mode);

//> file face monospace 1
//> unknown family monospace 0

static int monospace(int font) {
  _fsetfont(font);
  return font && _fstringwidth(S("iiii")) == _fstringwidth(S("WWWW"));
}

int main(void) {
  _fgraphics(320, 200, 32, 2);
  _fcopyfile(S("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"), S("headline.ttf"));
  sayKI("file face monospace", monospace(_floadfont(S("headline.ttf"), 16, 0, 0, 0)));
  sayKI("unknown family monospace", monospace(_floadfont(S("nosuchfamily"), 16, 0, 0, 0)));
  return 0;
}
