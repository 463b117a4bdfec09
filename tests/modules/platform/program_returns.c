/* A program that returns ends with the informational message. */
#include "kr.h"

//> returning
//! stderr Program has ended
int main(void) {
  say("returning");
  return 0;
}
