/* End stops the program at once and quietly: the host is not told "Program has ended". */
#include "kr.h"

//> before End
//! nostderr Program has ended
int main(void) {
  say("before End");
  _fend();
  say("not reached");
  return 0;
}
