/* The smallest program: one DebugLog line, then the program returns. */
#include "kr.h"

//> hello, world
int main(void) {
  say("hello, world");
  return 0;
}
