/* LoadAnimImage raises "Not enough frames in bitmap" in every mode. */
#include "kr.h"
//@ fixture images/strip.png
//! exit 1
//! stderr Not enough frames in bitmap
int main(void) {
  _floadanimimage(S("strip.png"), 32, 32, 5, 2);
  say("not reached");
  return 0;
}
