/* A full-screen size that no display offers cannot be set. */
#include "kr.h"

//> before
//! exit 1
//! stderr Unable to set graphics mode
int main(void) {
  say("before");
  _fgraphics(123, 45, 32, 1);
  say("after");
  return 0;
}
