/* A Dim whose element count does not fit in 32 bits is a run-time error, not a short allocation. */
#include "kr.h"

static int huge[] = {0, 1, 3, 65535, 65535, 1};

//> small
//! exit 1
//! stderr Array size out of range
int main(void) {
  static int small[] = {0, 1, 1, -1}; /* bound -1: an empty array */
  __krDimArray(small);
  say(small[0] && small[3] == 0 ? "small" : "no storage");
  __krDimArray(huge);
  say("not reached");
  return 0;
}
