/* The text console: Print before Graphics, Write continuing a line, Locate clamping, scrolling by
 * exactly the overflow, and the front buffer's state kept while another buffer is current. */
#include "kr.h"

void _fgraphics(int w, int h, int depth, int mode);
int _ffrontbuffer(void);
int _fbackbuffer(void);
void _fsetbuffer(int buffer);
void _fcolor(int r, int g, int b);
void _fclscolor(int r, int g, int b);
void _fcls(void);
void _forigin(int x, int y);
int _freadpixel(int x, int y, int buffer);
int _fgraphicswidth(void);
int _fgraphicsheight(void);
int _fgraphicsbuffer(void);

/* Does any pixel of the row band [y0, y1) differ from the colour? */
static int inked(int y0, int y1, int x1, int bg) {
  int x, y;
  for (y = y0; y < y1; ++y)
    for (x = 0; x < x1; ++x)
      if (_freadpixel(x, y, _ffrontbuffer()) != bg) return 1;
  return 0;
}

//> window 400 300
//> first line inked 1, second line clear 1
//> write continues the line: 1
//> scrolled: top band now holds the old second line 1, bottom band cleared 1
//> current buffer untouched 1
int main(void) {
  int fh, bg = 0xFF000000;
  _fprint(S("hello")); /* opens a 400 x 300 window first */
  sayKV("window", __krStrConcat(__krStrConcat(__krStrFromInt(_fgraphicswidth()), S(" ")),
                                __krStrFromInt(_fgraphicsheight())));
  fh = _ffontheight();
  sayKV("first line inked",
        __krStrConcat(__krStrConcat(__krStrFromInt(inked(0, fh, 100, bg)), S(", second line clear ")),
                      __krStrFromInt(!inked(fh, 2 * fh, 400, bg))));

  /* Write "ab" then "c" draws the same pixels as Print "abc". */
  _flocate(0, 100);
  _fwrite(S("ab"));
  _fwrite(S("c"));
  _fprint(S(""));
  _flocate(200, 100);
  _fprint(S("abc"));
  {
    int x, y, same = 1;
    for (y = 100; y < 100 + fh; ++y)
      for (x = 0; x < 3 * _ffontwidth(); ++x)
        if (_freadpixel(x, y, 0) != _freadpixel(200 + x, y, 0)) same = 0;
    sayKI("write continues the line:", same);
  }

  /* Fill the screen to the last line, then print one more: everything moves up by one line. */
  _fcls();
  _flocate(-5, 9999); /* clamped to (0, 300): the next print scrolls */
  _fcls();
  _flocate(0, 300 - 2 * fh);
  _fprint(S("XXXX"));
  _fprint(S(""));
  _fprint(S("")); /* the cursor was at the bottom: scrolls by exactly one line */
  sayKV("scrolled: top band now holds the old second line",
        __krStrConcat(__krStrConcat(__krStrFromInt(inked(300 - 3 * fh, 300 - 2 * fh, 100, bg)),
                                    S(", bottom band cleared ")),
                      __krStrFromInt(!inked(300 - fh, 300, 400, bg))));

  /* Printing while the back buffer is current leaves the back buffer's origin alone. */
  _fsetbuffer(_fbackbuffer());
  _forigin(7, 9);
  _fprint(S("x"));
  sayKI("current buffer untouched", _fgraphicsbuffer() == _fbackbuffer());
  return 0;
}
