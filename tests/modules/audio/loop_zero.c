/* Debug mode: LoopSound of handle 0 is "Sound does not exist" (only PlaySound lets 0 pass). */
//@ driver audio_render
//@ debug
//! exit 1
//! stderr Sound does not exist
#include "kr.h"

//> before
int main(void) {
  say("before");
  _floopsound(0);
  say("not reached");
  return 0;
}
