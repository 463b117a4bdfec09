/* Front and back buffers per display kind, Flip, SetBuffer's resets, the counted lock, CopyRect's
 * clipping, pixel copies, origins, Viewport with Cls, GetColor, and the mode queries. */
#include "kr.h"

//> start-up 400 300 1
//> endgraphics kept 1
//> window shares pixels 1
//> window flip keeps back 1
//> fullscreen separate 0
//> after flip front $FF00FF00
//> after flip back $FFFF0000
//> origin write $FFFFFFFF
//> origin reset 0
static void buffers(void) {
  /* A window: front and back are two handles on one buffer. */
  _fgraphics(64, 48, 0, 2);
  int front = _ffrontbuffer(), back = _fbackbuffer();
  _fsetbuffer(back);
  _fcolor(0, 0, 255);
  _fplot(5, 5);
  sayKI("window shares pixels", _freadpixel(5, 5, front) == (int)0xFF0000FF);
  _fflip(0);
  sayKI("window flip keeps back", _freadpixel(5, 5, back) == (int)0xFF0000FF);

  /* Full screen: two buffers that Flip exchanges. */
  _fgraphics(1024, 768, 32, 1);
  front = _ffrontbuffer(), back = _fbackbuffer();
  _fwritepixel(1, 1, 0xFFFF0000, front);
  _fwritepixel(1, 1, 0xFF00FF00, back);
  sayKI("fullscreen separate", _freadpixel(1, 1, front) == _freadpixel(1, 1, back));
  _fflip(1);
  sayHex("after flip front", _freadpixel(1, 1, front));
  sayHex("after flip back", _freadpixel(1, 1, back));

  /* WritePixel with an origin of (10, 10) at (-5, -5) writes pixel (5, 5); SetBuffer resets it. */
  _fsetbuffer(back);
  _forigin(10, 10);
  _fwritepixel(-5, -5, 0xFFFFFFFF, 0);
  _fsetbuffer(back);
  sayHex("origin write", _freadpixel(5, 5, 0));
  _forigin(10, 10);
  _fsetbuffer(front);
  _fsetbuffer(back);
  sayKI("origin reset", _freadpixel(-5, -5, 0) == (int)0xFFFFFFFF);
}

//> viewport cls
//> ........
//> ..####..
//> ..####..
//> ........
//> huge viewport 1 1
//> getcolor outside $FF000000
static void clearing(void) {
  _fgraphics(64, 48, 0, 2);
  _fclscolor(255, 255, 255);
  _fviewport(2, 1, 4, 2);
  _fcls();
  say("viewport cls");
  _fviewport(0, 0, 64, 48);
  sayRows(0, 0, 8, 4);
  /* A width and height far past the canvas reach its right and bottom edges, not wrap to nothing. */
  _fviewport(60, 46, 0x7FFFFFFF, 0x7FFFFFFF);
  _fcls();
  _fviewport(0, 0, 64, 48);
  sayKV("huge viewport", __krStrConcat(__krStrFromInt(_freadpixel(63, 47, 0) == (int)0xFFFFFFFF),
      __krStrConcat(S(" "), __krStrFromInt(_freadpixel(59, 45, 0) == (int)0xFF000000))));
  _fcolor(10, 20, 30);
  _fgetcolor(-1, -1);
  sayHex("getcolor outside", _fcolorred() << 16 | _fcolorgreen() << 8 | _fcolorblue() | 0xFF000000);
}

//> copyrect
//> #.........
//> .#........
//> ..........
//> ..........
//> ..........
//> .......##.
//> .......##.
//> copyrect empty 1
//> copypixel $FF0000FF
//> fast while locked $FFFFFFFF
//> fast outside $FF000000
static void copying(void) {
  _fgraphics(64, 48, 0, 2);
  _fcolor(255, 255, 255);
  _fplot(1, 1);
  _fplot(2, 2);
  /* To (-1, -1): clipping the destination moves the source's edges with it ((3, 3), black, lands on
   * (2, 2)). */
  _fcopyrect(0, 0, 4, 4, -1, -1, 0, 0);
  /* A source rectangle half outside the source canvas copies only its inside part. */
  _frect(20, 20, 2, 2, 1);
  _fcopyrect(19, 19, 4, 4, 6, 4, 0, 0);
  say("copyrect");
  sayRows(0, 0, 10, 7);
  _fcls();
  _fplot(0, 0);
  _fcopyrect(0, 0, 0, 5, 10, 10, 0, 0);
  _fcopyrect(0, 0, 5, -1, 10, 10, 0, 0);
  sayKI("copyrect empty", _freadpixel(10, 10, 0) == (int)0xFF000000);

  int front = _ffrontbuffer(), back = _fbackbuffer();
  _fwritepixel(2, 2, 0xFF0000FF, back);
  _fcopypixel(2, 2, back, 7, 7, front);
  sayHex("copypixel", _freadpixel(7, 7, front));

  _flockbuffer(0);
  _flockbuffer(0);
  _fwritepixelfast(3, 3, 0xFFFFFFFF, 0);
  _fwritepixelfast(64, 3, 0xFFFFFFFF, 0); /* outside the surface: refused, no stray write */
  _funlockbuffer(0);
  _funlockbuffer(0);
  sayHex("fast while locked", _freadpixel(3, 3, 0));
  sayHex("fast outside", _freadpixelfast(-1, 100000, 0));
}

//>~ drivers [1-9][0-9]*
//> name ok 1
//> modes listed 1
//> 1024x768 at 16 24 32: 1 1 1
//> depth 0 never 0
//> back to start-up 400 300
static void modes(void) {
  sayKI("drivers", _fcountgfxdrivers());
  Str name = _fgfxdrivername(1);
  sayKI("name ok", __krStrCompare(name, S("")) != 0);
  int n = _fcountgfxmodes(), found = 0;
  for (int i = 1; i <= n; ++i)
    if (_fgfxmodewidth(i) == 1024 && _fgfxmodeheight(i) == 768 && _fgfxmodedepth(i) == 24) found = 1;
  sayKI("modes listed", found);
  sayKV("1024x768 at 16 24 32:", __krStrConcat(__krStrConcat(__krStrFromInt(_fgfxmodeexists(1024, 768, 16)),
      __krStrConcat(S(" "), __krStrFromInt(_fgfxmodeexists(1024, 768, 24)))),
      __krStrConcat(S(" "), __krStrFromInt(_fgfxmodeexists(1024, 768, 32)))));
  sayKI("depth 0 never", _fgfxmodeexists(1024, 768, 0));
}

int main(void) {
  /* The start-up display is a 400 x 300 window with the front buffer current; EndGraphics keeps it
   * until the program opens a display of its own, then returns to it. */
  int startFront = _ffrontbuffer();
  sayKV("start-up", __krStrConcat(__krStrConcat(__krStrFromInt(_fgraphicswidth()), S(" ")),
      __krStrConcat(__krStrConcat(__krStrFromInt(_fgraphicsheight()), S(" ")),
      __krStrFromInt(_fgraphicsbuffer() == startFront))));
  _fendgraphics();
  sayKI("endgraphics kept", _ffrontbuffer() == startFront);
  buffers();
  clearing();
  copying();
  modes();
  _fendgraphics();
  sayKV("back to start-up", __krStrConcat(__krStrConcat(__krStrFromInt(_fgraphicswidth()), S(" ")),
      __krStrFromInt(_fgraphicsheight())));
  return 0;
}
