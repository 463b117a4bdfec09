/* A module that defines a name the run-time also has uses its own definition, both for calls
 * (relative relocations) and for addresses taken (absolute relocations). */
#include "kr.h"

__attribute__((noipa)) int _fmillisecs(void) { return 1234; }
int (*volatile viaPointer)(void) = _fmillisecs;

//> 1234
//> 1234
int main(void) {
  sayInt(_fmillisecs());
  sayInt(viaPointer());
  return 0;
}
