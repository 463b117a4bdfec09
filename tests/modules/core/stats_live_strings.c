/* RuntimeStats counts what a program left alive and lists each live string. */
#include "kr.h"

static int tThing[] = {5,  0, (int)&tThing[1],  (int)&tThing[1], 0,
                       -1, 0, (int)&tThing[6],  (int)&tThing[6], 0,
                       -1, 1, (int)&__krIntType};

//! stderr Active strings:2
//! stderr Active objects:1
//! stderr Unreleased Objects:1
//! stderr string@
int main(void) {
  Str kept = S("kept");
  Str other = __krStrFromInt(7);
  __krObjNew(tThing);
  _fruntimestats();
  (void)kept, (void)other;
  return 0;
}
