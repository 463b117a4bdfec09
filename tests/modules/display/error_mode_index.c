/* In debug mode GfxModeWidth reads the list of the last CountGfxModes, which SetGfxDriver empties. */
#include "kr.h"

//@ debug
//> modes 1
//! exit 1
//! stderr Illegal graphics mode index
int main(void) {
  sayKI("modes", _fcountgfxmodes() > 0);
  _fsetgfxdriver(1);
  sayInt(_fgfxmodewidth(1));
  return 0;
}
