/* A Graphics mode outside 0..3 is refused in every mode, before the open display is closed. */
#include "kr.h"

//> before
//! exit 1
//! stderr Illegal Graphics mode
int main(void) {
  say("before");
  _fgraphics(640, 480, 16, 7);
  say("after");
  return 0;
}
