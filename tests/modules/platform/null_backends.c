/* Forced null backends (KRANDLE_NULL_BACKENDS): the choice is logged; the null video still opens
 * displays whose canvases draw and read back, with no display drivers listed; the null file system
 * has no files, and nothing can be made in it. */
#include "kr.h"

//> video: null backend (forced)
//> files: null backend (forced)
//> drivers 0
//> width 320
//> pixel 00FF8040
//> write 0 read 0 dir 0 type 0
//> cwd []
//@ env KRANDLE_NULL_BACKENDS=video,files
int main(void) {
  sayKI("drivers", _fcountgfxdrivers());
  _fgraphics(320, 200, 32, 2);
  sayKI("width", _fgraphicswidth());
  _fwritepixel(5, 6, 0xFFFF8040, 0);
  sayKV("pixel", _fhex(_freadpixel(5, 6, 0) & 0xFFFFFF));
  _fcreatedir(S("made"));
  int w = _fwritefile(S("x.txt")), r = _freadfile(S("x.txt")), d = _freaddir(S("."));
  int t = _ffiletype(S("made"));
  if (w == 0 && r == 0 && d == 0 && t == 0) say("write 0 read 0 dir 0 type 0");
  sayKV("cwd", __krStrConcat(__krStrConcat(S("["), _fcurrentdir()), S("]")));
  return 0;
}
