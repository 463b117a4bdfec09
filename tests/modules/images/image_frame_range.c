/* Debug mode: a frame outside 0 .. frames - 1 raises "Image frame out of range". */
#include "kr.h"
//@ debug
//! exit 1
//! stderr Image frame out of range
//> frame 2 ok
int main(void) {
  _fgraphics(1024, 768, 32, 1);
  int img = _fcreateimage(8, 8, 3);
  _fdrawimage(img, 0, 0, 2);
  say("frame 2 ok");
  _fdrawimage(img, 0, 0, 3);
  say("not reached");
  return 0;
}
