/* Exact pack and unpack at every display depth, read back through ReadPixel: a 5-6-5 display keeps the
 * top bits of each channel, 24 and 32 bits keep everything, no display format has alpha. */
#include "kr.h"

static void probe(int depth) {
  _fgraphics(1024, 768, depth, 1);
  sayKI("depth", _fgraphicsdepth());
  _fwritepixel(3, 4, 0xFFFFFFFF, 0);
  sayHex("white", _freadpixel(3, 4, 0));
  _fwritepixel(3, 4, 0x00123456, 0);
  sayHex("mixed", _freadpixel(3, 4, 0));
  _fcolor(255, 0, 0);
  sayKI("red", _fcolorred());
  _fcolor(0, 256, 0); /* spills into red */
  sayKI("spill red", _fcolorred());
  sayKI("spill green", _fcolorgreen());
  /* outside the viewport: the unpacked mask colour */
  sayHex("outside", _freadpixel(-1, 0, 0));
}

//> depth 16
//> white $FFF8FCF8
//> mixed $FF103450
//> red 248
//> spill red 0
//> spill green 0
//> outside $FF000000
//> depth 24
//> white $FFFFFFFF
//> mixed $FF123456
//> red 255
//> spill red 1
//> spill green 0
//> outside $FF000000
//> depth 32
//> white $FFFFFFFF
//> mixed $FF123456
//> red 255
//> spill red 1
//> spill green 0
//> outside $FF000000
//> window 32
//> outside $FF000000
int main(void) {
  probe(16);
  probe(24);
  probe(32);
  _fgraphics(200, 100, 0, 2);
  sayKI("window", _fgraphicsdepth());
  sayHex("outside", _freadpixel(200, 0, 0));
  return 0;
}
