/* LoadAnimImage raises "Illegal frame count" in every mode, before the file is opened. */
#include "kr.h"
//@ fixture images/strip.png
//! exit 1
//! stderr Illegal frame count
int main(void) {
  _floadanimimage(S("missing.png"), 32, 32, 0, 0);
  say("not reached");
  return 0;
}
