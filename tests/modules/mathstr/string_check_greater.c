/* A start position below 1 is refused with a run-time error (here in debug mode). */
#include "kr.h"

//@ debug
//> before
//! exit 1
//! stderr parameter must be greater than 0
int main(void) {
  say("before");
  sayInt(_finstr(S("abc"), S("a"), 0));
  say("after");
  return 0;
}
