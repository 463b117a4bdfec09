/* A real window under Xvfb shows the front buffer: first a window (repainted by the 100 ms timer, no
 * Flip), then the scaled window, which stretches the buffer over its client area once tests/drivers/
 * window_capture has resized it. The driver creates the file "next" when it has seen the window. The driver grabs the X screen and checks the colours. */
#include "kr.h"

//@ xvfb
//@ driver window_capture
static void paint(void) {
  _fsetbuffer(_ffrontbuffer());
  _fcolor(255, 0, 0);
  _frect(0, 0, 100, 150, 1);
  _fcolor(0, 0, 255);
  _frect(100, 0, 100, 150, 1);
  _fcolor(0, 255, 0);
  _frect(40, 40, 20, 20, 1);
}

int main(void) {
  _fapptitle(S("display capture"), S(""));
  _fgraphics(200, 150, 0, 2);
  paint();
  say("window");
  /* The driver looks, then creates the file "next". */
  for (int i = 0; i < 300 && _ffiletype(S("next")) != 1; ++i) _fdelay(100);
  _fgraphics(200, 150, 0, 3);
  paint();
  say("scaled");
  for (int i = 0; i < 200; ++i) _fdelay(100); /* the driver resizes the window, looks and ends it */
  return 0;
}
