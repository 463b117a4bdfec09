/* A negative size is refused with a run-time error even when the program runs without debug mode. */
#include "kr.h"

//> before
//! exit 1
//! stderr parameter must be positive
int main(void) {
  say("before");
  sayStr(_flset(S("abc"), -1));
  say("after");
  return 0;
}
