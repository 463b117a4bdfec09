/* In debug mode a handle that is no buffer of the display is refused. */
#include "kr.h"

//@ debug
//> before
//! exit 1
//! stderr Buffer does not exist
int main(void) {
  say("before");
  _fsetbuffer(_ffrontbuffer());
  _fsetbuffer(_ffrontbuffer() + 4);
  say("after");
  return 0;
}
