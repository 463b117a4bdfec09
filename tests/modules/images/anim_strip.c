/* LoadAnimImage cuts 32 x 32 cells from a 100 x 64 strip (3 per row, the 4-pixel partial column does not
 * count) left to right, top to bottom from cell `first`; handles follow AutoMidHandle; invalid cell sizes
 * and frame counts are refused with 0. */
#include "kr.h"
//@ fixture images/strip.png

/* strip.png: cell n is red n*40+10, green 200, blue = row inside the cell. */
static void cells(const char* label, int img, int count) {
  char t[80];
  int n = 0;
  for (const char* p = label; *p; ++p) t[n++] = *p;
  for (int i = 0; i < count; ++i) {
    unsigned c = (unsigned)_freadpixel(31, 7, _fimagebuffer(img, i));
    unsigned red = (c >> 16) & 255;
    t[n++] = ' ';
    t[n++] = '0' + red / 100, t[n++] = '0' + red / 10 % 10, t[n++] = '0' + red % 10;
    if ((c & 0xFFFF) != 0xC807) t[n++] = '!'; /* green 200, blue 7 */
  }
  t[n] = 0;
  say(t);
}

//> six 010 050 090 130 170 210
//> size 32 32
//> from4 170 210
//> from1 050 090 130
//> handles 0 0
//> mid 16 16
//> create31 15 15
//> bad cells 0 0 0
//> bad frames 0 0
//> empty 0
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int six = _floadanimimage(S("strip.png"), 32, 32, 0, 6);
  cells("six", six, 6);
  sayKV("size", __krStrConcat(__krStrFromInt(_fimagewidth(six)), __krStrConcat(S(" "), __krStrFromInt(_fimageheight(six)))));
  cells("from4", _floadanimimage(S("strip.png"), 32, 32, 4, 2), 2);
  cells("from1", _floadanimimage(S("strip.png"), 32, 32, 1, 3), 3);
  sayKV("handles", __krStrConcat(__krStrFromInt(_fimagexhandle(six)), __krStrConcat(S(" "), __krStrFromInt(_fimageyhandle(six)))));

  _fautomidhandle(1);
  int mid = _floadanimimage(S("strip.png"), 32, 32, 0, 1);
  sayKV("mid", __krStrConcat(__krStrFromInt(_fimagexhandle(mid)), __krStrConcat(S(" "), __krStrFromInt(_fimageyhandle(mid)))));
  int c31 = _fcreateimage(31, 31, 1);
  sayKV("create31", __krStrConcat(__krStrFromInt(_fimagexhandle(c31)), __krStrConcat(S(" "), __krStrFromInt(_fimageyhandle(c31)))));
  _fautomidhandle(0);

  /* Cell sizes <= 0 and frame counts <= 0 make no image (they would divide by zero or leave an image
   * without frames). */
  int a = _floadanimimage(S("strip.png"), 0, 32, 0, 1);
  int b = _floadanimimage(S("strip.png"), 32, -5, 0, 1);
  int c = _floadanimimage(S("missing.png"), 32, 32, 0, 1);
  sayKV("bad cells", __krStrConcat(__krStrFromInt(a), __krStrConcat(S(" "), __krStrConcat(__krStrFromInt(b), __krStrConcat(S(" "), __krStrFromInt(c))))));
  sayKV("bad frames", __krStrConcat(__krStrFromInt(_fcreateimage(8, 8, 0)), __krStrConcat(S(" "), __krStrFromInt(_fcreateimage(8, 8, -3)))));
  sayKI("empty", _fcreateimage(0, 8, 1));
  return 0;
}
