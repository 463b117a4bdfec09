/* LoadBuffer stretches a picture over the whole buffer, ignoring the buffer's origin (which it keeps);
 * a file that cannot be read returns 0 and leaves the buffer as it was. */
#include "kr.h"
//@ fixture images/quad.png
//@ fixture images/garbage

//> loaded 1
//> $FFFF0000 $FF00FF00 $FF0000FF $FFFFFF00
//> origin kept $FFFF0000
//> bad file 0 $FFFF0000
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  _ftformfilter(0);
  /* quad.png is 32 x 24: into 64 x 48 each quadrant becomes 32 x 24. */
  int img = _fcreateimage(64, 48, 1);
  int b = _fimagebuffer(img, 0);
  _fsetbuffer(b);
  _forigin(20, 20);
  sayKI("loaded", _floadbuffer(b, S("quad.png")));
  _forigin(0, 0);
  char t[64];
  int n = 0;
  const int xs[4] = {16, 48, 16, 48}, ys[4] = {12, 12, 36, 36};
  for (int i = 0; i < 4; ++i) {
    unsigned c = (unsigned)_freadpixel(xs[i], ys[i], b);
    t[n++] = '$';
    for (int s = 28; s >= 0; s -= 4) t[n++] = "0123456789ABCDEF"[(c >> s) & 15];
    t[n++] = ' ';
  }
  t[n - 1] = 0;
  say(t);
  _forigin(20, 20);
  _floadbuffer(b, S("quad.png"));
  sayHex("origin kept", _freadpixel(-4, -8, b)); /* pixel (16, 12) through the origin */
  _forigin(0, 0);
  int bad = _floadbuffer(b, S("garbage"));
  sayHex(bad ? "bad file 1" : "bad file 0", _freadpixel(16, 12, b));
  return 0;
}
