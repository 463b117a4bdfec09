/* CopyImage, GrabImage at the buffer's edge, FreeImage of the current buffer, SaveImage, TileBlock and
 * TileImage. */
#include "image_drawing.h"

static int regionHash(int x0, int y0, int x1, int y1) {
  int h = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) h = h * 31 + (_freadpixel(x, y, 0) & 0xFFFFFF);
  return h;
}

//> copy
//> WR.M
//> R.WW
//> .WWR
//> copy handle 2 1
//> copy drawn with the magenta key
//> WR.B
//> copy is independent $FFFFFFFF
//> grab at the edge
//> WWWW
//> WWWR
//> WWR.
//> front again 1
//> saved 1
//> unwritable 0
//> reloaded
//> RR.M
//> R.WW
//> .WWR
//> tile
//> BBBBBBBB
//> BR.MWR.B
//> B.WWR.WB
//> BWWR.WWB
//> BR.MWR.B
//> tile at -w and -h same 1 1
//> tile masked
//> BRBMWRBB
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int img = makeSprite();
  _fhandleimage(img, 2, 1);
  _fmaskimage(img, 255, 0, 255);
  int copy = _fcopyimage(img);
  say("copy");
  show(_fimagebuffer(copy, 0), 0, 0, 4, 3);
  sayKV("copy handle",
        __krStrConcat(__krStrFromInt(_fimagexhandle(copy)), __krStrConcat(S(" "), __krStrFromInt(_fimageyhandle(copy)))));
  clearBlue();
  _fdrawimage(copy, 2, 1, 0);
  say("copy drawn with the magenta key");
  show(0, 0, 0, 4, 1);
  _fwritepixel(0, 0, RED, _fimagebuffer(img, 0));
  sayHex("copy is independent", _freadpixel(0, 0, _fimagebuffer(copy, 0)));

  /* A white frame grabs the buffer's rectangle at (-2, -1): only the part inside the buffer is copied. */
  int frame = _fcreateimage(4, 3, 1);
  _fsetbuffer(_fimagebuffer(frame, 0));
  _fclscolor(255, 255, 255);
  _fcls();
  _fsetbuffer(_ffrontbuffer());
  clearBlue();
  _fhandleimage(img, 0, 0);
  _fdrawblock(makeSprite(), 0, 0, 0);
  _fgrabimage(frame, -2, -1, 0);
  say("grab at the edge");
  show(_fimagebuffer(frame, 0), 0, 0, 4, 3);

  _fsetbuffer(_fimagebuffer(frame, 0));
  _ffreeimage(frame);
  sayKI("front again", _fgraphicsbuffer() == _ffrontbuffer());

  sayKI("saved", _fsaveimage(img, S("saved.bmp"), 0));
  sayKI("unwritable", _fsaveimage(img, S("nodir/saved.bmp"), 0));
  say("reloaded");
  show(_fimagebuffer(_floadimage(S("saved.bmp")), 0), 0, 0, 4, 3);

  /* Tiles fill the viewport (10, 10, 6, 4); one lies where DrawBlock at (1, 1) would put the frame. */
  int t = makeSprite();
  clearBlue();
  _fviewport(10, 10, 6, 4);
  _ftileblock(t, 1, 1, 0);
  _fviewport(0, 0, 1024, 768);
  say("tile");
  show(0, 9, 9, 17, 14);
  _fviewport(10, 10, 6, 4);
  _ftileblock(t, 0, 0, 0);
  int at0 = regionHash(10, 10, 16, 14);
  _ftileblock(t, -4, 0, 0);
  int atw = regionHash(10, 10, 16, 14);
  _ftileblock(t, 0, -3, 0);
  int ath = regionHash(10, 10, 16, 14);
  sayKV("tile at -w and -h same", __krStrConcat(__krStrFromInt(at0 == atw), __krStrConcat(S(" "), __krStrFromInt(at0 == ath))));
  clearBlue();
  _ftileimage(t, 1, 1, 0);
  _fviewport(0, 0, 1024, 768);
  say("tile masked");
  show(0, 9, 10, 17, 11);
  return 0;
}
