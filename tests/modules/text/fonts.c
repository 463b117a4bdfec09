/* Fonts: metrics of the default and loaded faces, text drawn in its colour, clipping, FreeFont. */
#include "kr.h"

void _fgraphics(int w, int h, int depth, int mode);
int _ffrontbuffer(void);
void _fsetbuffer(int buffer);
void _fcolor(int r, int g, int b);
void _fclscolor(int r, int g, int b);
void _fcls(void);
void _fviewport(int x, int y, int w, int h);
int _freadpixel(int x, int y, int buffer);

/* Counts pixels of the given colour in the rectangle. */
static int count(int x0, int y0, int w, int h, int argb) {
  int n = 0, x, y;
  for (y = y0; y < y0 + h; ++y)
    for (x = x0; x < x0 + w; ++x)
      if (_freadpixel(x, y, 0) == argb) ++n;
  return n;
}

/* Leftmost column holding a pixel of the colour, or -1. */
static int leftmost(int w, int h, int argb) {
  int x, y;
  for (x = 0; x < w; ++x)
    for (y = 0; y < h; ++y)
      if (_freadpixel(x, y, 0) == argb) return x;
  return -1;
}

//> default 12 monospace 1
//> black text drawn as 000010: 1
//> nothing else touched: 1
//> centred moves left by half: 1
//> outside the viewport: 0
//> clipped at every viewport edge: 1
//> arial 20 loaded: 1 height 20 proportional 1
//> after FreeFont: 12
//> high character measured: 1
int main(void) {
  int w, arial, before, after;
  _fgraphics(200, 100, 32, 2);
  _fsetbuffer(_ffrontbuffer());
  w = _ffontwidth();
  sayKV("default", __krStrConcat(__krStrConcat(__krStrFromInt(_ffontheight()), S(" monospace ")),
                                 __krStrFromInt(_fstringwidth(S("iWm")) == 3 * w)));

  _fclscolor(255, 255, 255);
  _fcls();
  _fcolor(0, 0, 0);
  _ftext(0, 0, S("W"), 0, 0);
  sayKI("black text drawn as 000010:", count(0, 0, w, 12, 0xFF000010) > 3);
  sayKI("nothing else touched:", count(w, 0, 40, 12, 0xFFFFFFFF) == 40 * 12);

  _fcls();
  _ftext(20, 20, S("WWWWW"), 0, 0);
  before = leftmost(200, 100, 0xFF000010);
  _fcls();
  _ftext(20, 20, S("WWWWW"), 1, 0);
  after = leftmost(200, 100, 0xFF000010);
  sayKI("centred moves left by half:", before - after == (5 * w) / 2);

  _fcls();
  _fviewport(50, 50, 20, 20);
  _ftext(0, 0, S("WWW"), 0, 0);
  _ftext(100, 60, S("WWW"), 0, 0);
  _fviewport(0, 0, 200, 100);
  sayKI("outside the viewport:", count(0, 0, 200, 100, 0xFF000010));

  /* Text crossing each edge of a viewport draws exactly its unclipped pixels inside the viewport. */
  {
    static int full[60][80];
    int x, y, ok = 1, inside;
    _fcls();
    _ftext(3, 5, S("WMWMWMWM"), 0, 0);
    _ftext(3, 40, S("gjpqgjpq"), 0, 0);
    for (y = 0; y < 60; ++y)
      for (x = 0; x < 80; ++x) full[y][x] = _freadpixel(x, y, 0);
    _fcls();
    _fviewport(10, 9, 30, 36); /* cuts both strings on the left, right, top and bottom */
    _ftext(3, 5, S("WMWMWMWM"), 0, 0);
    _ftext(3, 40, S("gjpqgjpq"), 0, 0);
    _fviewport(0, 0, 200, 100);
    for (y = 0; y < 60; ++y)
      for (x = 0; x < 80; ++x) {
        inside = x >= 10 && x < 40 && y >= 9 && y < 45;
        if (_freadpixel(x, y, 0) != (inside ? full[y][x] : (int)0xFFFFFFFF)) ok = 0;
      }
    sayKI("clipped at every viewport edge:", ok);
  }

  arial = _floadfont(S("arial"), 20, 0, 0, 0);
  _fsetfont(arial);
  sayKV("arial 20 loaded:",
        __krStrConcat(__krStrConcat(__krStrFromInt(arial != 0), S(" height ")),
                      __krStrConcat(__krStrConcat(__krStrFromInt(_ffontheight()), S(" proportional ")),
                                    __krStrFromInt(_fstringwidth(S("i")) < _fstringwidth(S("W"))))));
  _ffreefont(arial);
  sayKI("after FreeFont:", _ffontheight());
  sayKI("high character measured:", _fstringwidth(S("\xe9")) == w);
  return 0;
}
