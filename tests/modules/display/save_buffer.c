/* SaveBuffer writes the tabled 24-bit BMP: bottom-up rows of blue, green, red padded to 4 bytes; on a
 * 16-bit display the low bits of each channel come out cleared. tests/drivers/bmp_check checks the files. */
#include "kr.h"

//@ driver bmp_check
//> saved 1 1
//> unwritable 0
//> windows path 1
int main(void) {
  /* 3 x 2 window: row 0 = red, green, blue; row 1 = white, black, $123456. */
  _fgraphics(3, 2, 0, 2);
  _fwritepixel(0, 0, 0xFF0000, 0);
  _fwritepixel(1, 0, 0x00FF00, 0);
  _fwritepixel(2, 0, 0x0000FF, 0);
  _fwritepixel(0, 1, 0xFFFFFF, 0);
  _fwritepixel(2, 1, 0x123456, 0);
  _forigin(1, 1); /* origin and viewport do not matter */
  _fviewport(1, 1, 1, 1);
  int a = _fsavebuffer(0, S("small.bmp"));
  _fgraphics(1024, 768, 16, 1);
  _fwritepixel(5, 767, 0x123456, 0);
  int b = _fsavebuffer(_ffrontbuffer(), S("deep16.bmp"));
  sayKV("saved", __krStrConcat(__krStrFromInt(a), __krStrConcat(S(" "), __krStrFromInt(b))));
  sayKI("unwritable", _fsavebuffer(0, S("no/such/dir/x.bmp")));
  /* A path as a Windows program writes it: backslash separator, the folder's letters in another case. */
  _fcreatedir(S("Shots"));
  _fsavebuffer(0, S("shots\\last.bmp"));
  sayKI("windows path", _ffiletype(S("Shots/last.bmp")));
  return 0;
}
