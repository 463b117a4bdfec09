/* ScaleImage, ResizeImage, RotateImage and TFormImage resample every frame about its handle, nearest or
 * bilinear; a singular matrix or a result too large for a canvas leaves the image as it was. */
#include "kr.h"

static void sayImage(const char* label, int img) {
  Str s = __krStrFromInt(_fimagewidth(img));
  s = __krStrConcat(s, __krStrConcat(S("x"), __krStrFromInt(_fimageheight(img))));
  s = __krStrConcat(s, __krStrConcat(S(" handle "), __krStrFromInt(_fimagexhandle(img))));
  s = __krStrConcat(s, __krStrConcat(S(","), __krStrFromInt(_fimageyhandle(img))));
  sayKV(label, s);
}

/* A w x h image whose pixel (x, y) is (x * 16, y * 16, 0x40). */
static int ramp(int w, int h) {
  int img = _fcreateimage(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) _fwritepixel(x, y, (x * 16) << 16 | (y * 16) << 8 | 0x40, _fimagebuffer(img, 0));
  return img;
}

static int hash(int img) {
  int h = 0, b = _fimagebuffer(img, 0);
  for (int y = 0; y < _fimageheight(img); ++y)
    for (int x = 0; x < _fimagewidth(img); ++x) h = h * 31 + (_freadpixel(x, y, b) & 0xFFFFFF);
  return h;
}

//> scale2 20x20 handle 0,0
//> nearest $FF304040
//> nearest $FF304040
//> nearest $FF406040
//> mid scale2 20x20 handle 10,10
//> rotate90 11x20 handle 10,0
//> rotated pixel $FF001040
//> rotate45 corner $FF000000
//> resize same size unchanged 1
//> bilinear corner $FF8F8F8F
//> bilinear inside $FFFFFFFF
//> singular 10x10 handle 0,0
//> too large 10x10 handle 0,0
//> front again 1
//> resize 5x30 handle 0,0
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  _ftformfilter(0);
  int img = ramp(10, 10);
  _fscaleimage(img, 2.0f, 2.0f);
  sayImage("scale2", img);
  /* Source (3, 4) lands on (6, 8) .. (7, 9); (4, 6) on (8, 12). */
  int b = _fimagebuffer(img, 0);
  sayHex("nearest", _freadpixel(6, 8, b));
  sayHex("nearest", _freadpixel(7, 9, b));
  sayHex("nearest", _freadpixel(8, 12, b));

  int mid = ramp(10, 10);
  _fmidhandle(mid);
  _fscaleimage(mid, 2.0f, 2.0f);
  sayImage("mid scale2", mid);

  /* 90 degrees: about 10 x 20 with the handle near (10, 0). The single-precision angle lies just below a
   * quarter turn, so its cosine is 7.5e-8, not 0: the corner (20, 0) maps a little right of the handle
   * and ceil adds a column there, 11 x 20 with the handle (10, 0). */
  int r = ramp(20, 10);
  _frotateimage(r, 90.0f);
  int hx = _fimagexhandle(r), hy = _fimageyhandle(r);
  sayImage("rotate90", r);
  /* Clockwise on the screen: source (0, 1) (top-left corner, one row down) lands left of the handle. */
  sayHex("rotated pixel", _freadpixel(hx - 2, hy, _fimagebuffer(r, 0)));

  int r45 = ramp(10, 10);
  _frotateimage(r45, 45.0f);
  sayHex("rotate45 corner", _freadpixel(0, 0, _fimagebuffer(r45, 0)));

  _ftformfilter(1);
  int same = ramp(10, 10), before = hash(same);
  _fresizeimage(same, 10.0f, 10.0f);
  sayKI("resize same size unchanged", hash(same) == before);

  /* A white 4 x 4 scaled by 2 with filtering: edge samples blend with the mask colour (black). */
  int white = _fcreateimage(4, 4, 1);
  _fsetbuffer(_fimagebuffer(white, 0));
  _fclscolor(255, 255, 255);
  _fcls();
  _fsetbuffer(_ffrontbuffer());
  _fscaleimage(white, 2.0f, 2.0f);
  sayHex("bilinear corner", _freadpixel(0, 0, _fimagebuffer(white, 0)));
  sayHex("bilinear inside", _freadpixel(2, 2, _fimagebuffer(white, 0)));

  int keep = ramp(10, 10);
  _fscaleimage(keep, 0.0f, 1.0f);
  sayImage("singular", keep);
  _fscaleimage(keep, 100000.0f, 100000.0f);
  sayImage("too large", keep);

  _fsetbuffer(_fimagebuffer(keep, 0));
  _ftformimage(keep, 0.5f, 0.0f, 0.0f, 3.0f);
  sayKI("front again", _fgraphicsbuffer() == _ffrontbuffer());
  sayImage("resize", keep);
  return 0;
}
