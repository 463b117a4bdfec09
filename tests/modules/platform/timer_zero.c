/* A timer of 0 Hz has no period: the division by zero is reported as such. */
#include "kr.h"

//! exit 1
//! stderr Integer divide by zero
int main(void) {
  _fcreatetimer(0);
  say("not reached");
  return 0;
}
