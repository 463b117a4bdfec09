/* In debug mode a driver index outside 1..CountGfxDrivers is refused. */
#include "kr.h"

//@ debug
//> before
//! exit 1
//! stderr Illegal graphics driver index
int main(void) {
  say("before");
  _fsetgfxdriver(_fcountgfxdrivers() + 1);
  return 0;
}
