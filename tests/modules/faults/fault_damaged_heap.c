/* A module that overwrites the run-time's heap around a string it holds and then faults. The fault is
 * reported, and the run ends with that one message and code 1 even though freeing the damaged heap
 * on the way out faults or aborts again. */
#include "kr.h"

//> before
//! exit 1
//! stderr Illegal memory address
//! nostderr Program has ended

int main(void) {
  say("before");
  Str s = __krStrFromInt(12345);
  unsigned* p = (unsigned*)s;
  for (int i = -64; i < 64; ++i) p[i] = 0xA5A5A5A5u;
  *(volatile int*)0 = 1;
  return 0;
}
