/* Overlap and pixel-exact collision of images and rectangles, and the upkeep of collision masks after
 * drawing into an image. */
#include "kr.h"

static void say2(const char* label, int a, int b) {
  sayKV(label, __krStrConcat(__krStrFromInt(a), __krStrConcat(S(" "), __krStrFromInt(b))));
}

/* A 32 x 32 transparent (black) image with one white pixel at (x, y), or none for x < 0. */
static int dot(int x, int y) {
  int img = _fcreateimage(32, 32, 1);
  if (x >= 0) _fwritepixel(x, y, 0xFFFFFF, _fimagebuffer(img, 0));
  return img;
}

//> same corner 1 1
//> diagonal neighbours 1 0
//> edge to edge 0 0
//> transparent 1 0
//> handles 1 1
//> word boundary 1 1 0
//> rect on transparent 1 0
//> rect on the pixel 1 1
//> rects sharing an edge 0 1
//> width 2147483647 1 1 1
//> drawn into 0 1
//> old mask after MaskImage 1
//> rebuilt after LockBuffer 1
//> CopyPixel leaves the mask 0
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int a = dot(31, 31), b = dot(0, 0), none = dot(-1, 0);
  say2("same corner", _fimagesoverlap(a, 0, 0, b, 31, 31), _fimagescollide(a, 0, 0, 0, b, 31, 31, 0));
  say2("diagonal neighbours", _fimagesoverlap(a, 0, 0, b, 30, 30), _fimagescollide(a, 0, 0, 0, b, 30, 30, 0));
  say2("edge to edge", _fimagesoverlap(a, 0, 0, b, 32, 0), _fimagescollide(a, 0, 0, 0, b, 32, 0, 0));
  say2("transparent", _fimagesoverlap(a, 0, 0, none, 0, 0), _fimagescollide(a, 0, 0, 0, none, 0, 0, 0));

  /* Placement subtracts the handles: MidHandle'd, b at (47, 47) puts its pixel (0, 0) at (31, 31). */
  int c = dot(31, 31), d = dot(0, 0);
  _fmidhandle(c);
  _fmidhandle(d);
  say2("handles", _fimagescollide(c, 16, 16, 0, d, 47, 47, 0), _fimagesoverlap(c, 16, 16, d, 47, 47));

  /* 64-wide frames with one column each: across word boundaries at shifts 0 and 1. */
  int wide1 = _fcreateimage(64, 4, 1), wide2 = _fcreateimage(64, 4, 1);
  for (int y = 0; y < 4; ++y) {
    _fwritepixel(40, y, 0xFFFFFF, _fimagebuffer(wide1, 0));
    _fwritepixel(8, y, 0xFFFFFF, _fimagebuffer(wide2, 0));
  }
  sayKV("word boundary",
        __krStrConcat(__krStrFromInt(_fimagescollide(wide1, 5, 0, 0, wide2, 37, 0, 0)),
                      __krStrConcat(S(" "), __krStrConcat(__krStrFromInt(_fimagescollide(wide1, 6, 0, 0, wide2, 38, 0, 0)),
                                                          __krStrConcat(S(" "), __krStrFromInt(_fimagescollide(wide1, 6, 0, 0, wide2, 37, 0, 0)))))));

  say2("rect on transparent", _fimagerectoverlap(a, 0, 0, 0, 0, 31, 31), _fimagerectcollide(a, 0, 0, 0, 0, 0, 31, 31));
  say2("rect on the pixel", _fimagerectoverlap(a, 10, 10, 41, 41, 5, 5), _fimagerectcollide(a, 10, 10, 0, 41, 41, 5, 5));
  say2("rects sharing an edge", _frectsoverlap(0, 0, 10, 10, 10, 0, 10, 10), _frectsoverlap(0, 0, 10, 10, 9, 9, 10, 10));
  /* A rectangle reaching to the end of the integer range still covers what lies inside it. */
  sayKV("width 2147483647",
        __krStrConcat(__krStrFromInt(_frectsoverlap(100, 0, 2147483647, 10, 150, 0, 10, 10)),
                      __krStrConcat(S(" "), __krStrConcat(__krStrFromInt(_fimagerectoverlap(a, 0, 0, 10, 10, 2147483647, 2147483647)),
                                                          __krStrConcat(S(" "), __krStrFromInt(_fimagerectcollide(a, 0, 0, 0, 10, 10, 2147483647, 2147483647)))))));

  /* none has a mask now (built by the test above); drawing a solid block into it updates the mask. */
  int block = _fcreateimage(4, 4, 1);
  _fsetbuffer(_fimagebuffer(block, 0));
  _fclscolor(255, 0, 0);
  _fcls();
  _fsetbuffer(_fimagebuffer(none, 0));
  int before = _fimagescollide(none, 0, 0, 0, a, -10, -10, 0);
  _fdrawblock(block, 20, 20, 0);
  say2("drawn into", before, _fimagescollide(none, 0, 0, 0, a, -10, -10, 0));

  /* MaskImage does not recompute an existing mask: red stays solid in it. */
  _fmaskimage(none, 255, 0, 0);
  sayKI("old mask after MaskImage", _fimagescollide(none, 0, 0, 0, a, -10, -10, 0));

  /* Pixels written under LockBuffer reach the mask at the final unlock; CopyPixel never does. */
  int e = dot(-1, 0);
  _fimagescollide(e, 0, 0, 0, a, 0, 0, 0);
  _flockbuffer(_fimagebuffer(e, 0));
  _fwritepixelfast(31, 31, 0xFFFFFF, _fimagebuffer(e, 0));
  _funlockbuffer(_fimagebuffer(e, 0));
  sayKI("rebuilt after LockBuffer", _fimagescollide(e, 0, 0, 0, a, 0, 0, 0));
  int f = dot(-1, 0);
  _fimagescollide(f, 0, 0, 0, a, 0, 0, 0);
  _fcopypixel(31, 31, _fimagebuffer(a, 0), 31, 31, _fimagebuffer(f, 0));
  sayKI("CopyPixel leaves the mask", _fimagescollide(f, 0, 0, 0, a, 0, 0, 0));
  return 0;
}
