/* Input in a real window: a person's typing (driven by xdotool) reaches the line editor. */
#include "kr.h"

void _fgraphics(int w, int h, int depth, int mode);

//@ xvfb
//@ driver type_into_window.py
int main(void) {
  _fapptitle(S("Krandle input test"), S(""));
  _fgraphics(400, 300, 0, 2);
  sayKV("typed", __krStrConcat(__krStrConcat(S("["), _finput(S("Name? "))), S("]")));
  return 0;
}
