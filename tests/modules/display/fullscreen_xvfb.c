/* Full screen on a real X screen (Xvfb, no window manager): drawing on the front buffer, by the text
 * console and by Rect, shows without Flip; then a Flip shows the back buffer, and a front-buffer change
 * made just before it is not painted over it afterwards. A shown window comes first, as when a game
 * switches from a window to full screen. tests/drivers/fullscreen_capture grabs the screen. */
#include "kr.h"

//@ xvfb
//@ driver fullscreen_capture
static void waitForDriver(const char* file) {
  for (int i = 0; i < 300 && _ffiletype(S(file)) != 1; ++i) _fdelay(100);
}

int main(void) {
  _fapptitle(S("full screen capture"), S(""));
  _fgraphics(200, 150, 0, 2);
  _fdelay(200);
  _fgraphics(1024, 768, 32, 1); /* the Xvfb screen's own size, its only mode */
  _fsetbuffer(_ffrontbuffer());
  _fprint(S("FRONT BUFFER"));
  /* A small picture in the top-left corner, and a mark in the opposite corner. */
  _fcolor(255, 0, 0);
  _frect(0, 20, 100, 130, 1);
  _fcolor(0, 0, 255);
  _frect(100, 20, 100, 130, 1);
  _fcolor(0, 255, 0);
  _frect(40, 60, 20, 20, 1);
  _fcolor(255, 255, 0);
  _frect(1004, 748, 20, 20, 1);
  say("front");
  waitForDriver("next");

  _fsetbuffer(_fbackbuffer());
  _fclscolor(0, 128, 255);
  _fcls();
  _fsetbuffer(_ffrontbuffer());
  _fcolor(255, 0, 255);
  _frect(0, 0, 1024, 768, 1); /* the repaint now has a change to show; the Flip must win */
  _fflip(0);
  say("flipped");
  for (int i = 0; i < 200; ++i) _fdelay(100); /* the driver looks and ends the program */
  return 0;
}
