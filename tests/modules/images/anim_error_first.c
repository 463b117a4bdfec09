/* LoadAnimImage raises "Illegal first frame" in every mode, before the file is opened. */
#include "kr.h"
//@ fixture images/strip.png
//! exit 1
//! stderr Illegal first frame
int main(void) {
  _floadanimimage(S("missing.png"), 32, 32, -1, 2);
  say("not reached");
  return 0;
}
