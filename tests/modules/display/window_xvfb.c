/* A real window under Xvfb shows the front buffer: first a window (repainted by the 100 ms timer, no
 * Flip); the window's buffer lives in the window's own memory, which the window system takes back when
 * tests/drivers/window_capture resizes the window: the display moves into memory of its own and Flip
 * still shows it. Then the scaled window, which stretches the buffer over its client area once the
 * driver has resized it. The driver creates a file ("resized", "next") when it has seen each stage; it
 * grabs the X screen and checks the colours. */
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
  /* The driver looks, resizes the window, then creates the file "resized". */
  for (int i = 0; i < 300 && _ffiletype(S("resized")) != 1; ++i) _fdelay(100);
  _fsetbuffer(_fbackbuffer());
  _fcolor(255, 255, 0);
  _frect(0, 0, 200, 150, 1);
  _fcolor(0, 255, 0);
  _frect(180, 130, 20, 20, 1);
  _fflip(0);
  say("repainted");
  for (int i = 0; i < 300 && _ffiletype(S("next")) != 1; ++i) _fdelay(100);
  _fgraphics(200, 150, 0, 3);
  paint();
  say("scaled");
  for (int i = 0; i < 200; ++i) _fdelay(100); /* the driver resizes the window, looks and ends it */
  return 0;
}
