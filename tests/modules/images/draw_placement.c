/* DrawImage, DrawBlock, DrawImageRect and DrawBlockRect put the frame at (x, y) plus the buffer origin
 * minus the handle; masked drawing skips the mask colour (black, or what MaskImage sets). */
#include "image_drawing.h"

//> image
//> BBBBBBB
//> BWRBMBB
//> BRBWWBB
//> BBWWRBB
//> BBBBBBB
//> block
//> BBBBBBB
//> BWR.MBB
//> BR.WWBB
//> B.WWRBB
//> BBBBBBB
//> magenta key
//> BBBBBBB
//> BWR.BBB
//> BR.WWBB
//> B.WWRBB
//> BBBBBBB
//> rect masked, rect solid
//> BBWBBBB
//> BWWBBBB
//> BB.WWBB
//> BBWWRBB
//> BBBBBBB
//> BBBBBBB
//> clipped at the edge
//> WBB
//> RBB
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int img = makeSprite();

  /* Handle (2, 1), origin (1, 1): DrawImage at (11, 11) puts the top-left pixel at (10, 11). */
  clearBlue();
  _fhandleimage(img, 2, 1);
  _forigin(1, 1);
  _fdrawimage(img, 11, 11, 0);
  _forigin(0, 0);
  say("image");
  show(0, 9, 10, 16, 15);

  clearBlue();
  _fdrawblock(img, 12, 12, 0);
  say("block");
  show(0, 9, 10, 16, 15);

  clearBlue();
  _fmaskimage(img, 255, 0, 255);
  _fdrawimage(img, 12, 12, 0);
  say("magenta key");
  show(0, 9, 10, 16, 15);
  _fmaskimage(img, 0, 0, 0);

  /* The frame's rectangle (2, 1, 2, 2) at (x, y) minus the handle. */
  clearBlue();
  _fhandleimage(img, 0, 0);
  _fdrawimagerect(img, 10, 10, 1, 1, 2, 2, 0);
  _fdrawblockrect(img, 11, 12, 1, 1, 3, 2, 0);
  say("rect masked, rect solid");
  show(0, 9, 10, 16, 16);

  /* Partly outside the buffer: only the inside part is drawn. */
  clearBlue();
  _fdrawblock(img, -3, -1, 0);
  say("clipped at the edge");
  show(0, 0, 0, 3, 2);
  return 0;
}
