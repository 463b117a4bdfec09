/* Every picture format loads upright with exact colours (JPEG within its loss); the contents decide the
 * format before the name; the name's extension is used only when the contents are not recognised; files
 * that cannot be read, and files of other formats, give 0. On a 16-bit display each channel keeps its top bits. */
#include "kr.h"
//@ fixture images/quad.bmp
//@ fixture images/quad8.bmp
//@ fixture images/quad.png
//@ fixture images/quad_alpha.png
//@ fixture images/quad.jpg
//@ fixture images/quad.tga
//@ fixture images/quad.pcx
//@ fixture images/quad.lbm
//@ fixture images/png_inside.bmp
//@ fixture images/quadpng
//@ fixture images/halves.wbmp
//@ fixture images/garbage
//@ fixture images/strip.png

/* Top-left magenta marker, then the centre of each quadrant: red, green, blue, yellow. */
static void probe(const char* file) {
  int img = _floadimage(S(file));
  if (!img) {
    sayKI(file, 0);
    return;
  }
  int buf = _fimagebuffer(img, 0);
  char line[160];
  const int xs[5] = {0, 8, 24, 8, 24}, ys[5] = {0, 6, 6, 18, 18};
  int n = 0;
  for (const char* p = file; *p; ++p) line[n++] = *p;
  line[n++] = ' ';
  line[n++] = '0' + _fimagewidth(img) / 10, line[n++] = '0' + _fimagewidth(img) % 10, line[n++] = 'x';
  line[n++] = '0' + _fimageheight(img) / 10, line[n++] = '0' + _fimageheight(img) % 10;
  for (int i = 0; i < 5; ++i) {
    unsigned c = (unsigned)_freadpixel(xs[i], ys[i], buf) & 0xFFFFFF;
    line[n++] = ' ';
    for (int s = 20; s >= 0; s -= 4) line[n++] = "0123456789ABCDEF"[(c >> s) & 15];
  }
  line[n] = 0;
  say(line);
  _ffreeimage(img);
}

/* JPEG is lossy: each quadrant centre within 24 of the expected channel values. */
static int near(unsigned c, unsigned want) {
  for (int s = 0; s < 24; s += 8) {
    int d = (int)((c >> s) & 255) - (int)((want >> s) & 255);
    if (d < -24 || d > 24) return 0;
  }
  return 1;
}

//> quad.bmp 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad8.bmp 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad.png 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad_alpha.png 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad.tga 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad.pcx 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quad.lbm 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> png_inside.bmp 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> quadpng 32x24 FF00FF FF0000 00FF00 0000FF FFFF00
//> jpeg 32 24 1 1 1 1
//> wbmp 0
//> garbage 0
//> missing.png 0
//> nodir/quad.png 0
//> QUAD.PNG 1
//> alpha $FF0000FF
//> 16-bit $FF08C818
//> 16-bit white $FFF8FCF8
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  probe("quad.bmp");
  probe("quad8.bmp");
  probe("quad.png");
  probe("quad_alpha.png");
  probe("quad.tga");
  probe("quad.pcx");
  probe("quad.lbm");
  probe("png_inside.bmp");
  probe("quadpng");

  int jpg = _floadimage(S("quad.jpg"));
  int jb = _fimagebuffer(jpg, 0);
  const int xs[4] = {8, 24, 8, 24}, ys[4] = {6, 6, 18, 18};
  const unsigned want[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  char t[32] = "jpeg 32 24";
  int n = 10;
  if (_fimagewidth(jpg) != 32 || _fimageheight(jpg) != 24) t[5] = '?';
  for (int i = 0; i < 4; ++i) t[n++] = ' ', t[n++] = '0' + near((unsigned)_freadpixel(xs[i], ys[i], jb), want[i]);
  t[n] = 0;
  say(t);

  /* A wireless bitmap is none of the formats that load, though its extension names one FreeImage
   * knows. */
  sayKI("wbmp", _floadimage(S("halves.wbmp")));

  sayKI("garbage", _floadimage(S("garbage")));
  sayKI("missing.png", _floadimage(S("missing.png")));
  sayKI("nodir/quad.png", _floadimage(S("nodir/quad.png")));
  sayKI("QUAD.PNG", _floadimage(S("QUAD.PNG")) != 0); /* names are matched without regard to case */

  /* The picture's own alpha is ignored: pixels read back opaque. */
  int a = _floadimage(S("quad_alpha.png"));
  sayHex("alpha", _freadpixel(8, 18, _fimagebuffer(a, 0)));

  /* 16-bit display: strip.png cell 0 is (10, 200, row); row 24 of it -> top bits of each channel. */
  _fgraphics(1024, 768, 16, 1);
  int strip = _floadimage(S("strip.png"));
  sayHex("16-bit", _freadpixel(0, 24, _fimagebuffer(strip, 0)));
  sayHex("16-bit white", _freadpixel(99, 0, _fimagebuffer(strip, 0)));
  return 0;
}
