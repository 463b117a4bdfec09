/* An integer remainder by zero faults in the processor and ends the run with the fault's message. */
#include "kr.h"

//> before
//! exit 1
//! stderr Integer divide by zero
int main(void) {
  say("before");
  sayInt(__krMod(7, 0));
  say("not reached");
  return 0;
}
