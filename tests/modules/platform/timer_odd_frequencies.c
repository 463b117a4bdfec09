/* Frequencies without a whole-millisecond period. Above 1000 Hz a timer ticks every millisecond; a
 * negative frequency makes no timer (handle 0), and waiting on something that is no timer is an error
 * rather than a wait that never ends. */
#include "kr.h"

//> fast timer ticks
//> negative frequency gives 0
//! exit 1
//! stderr Timer does not exist
int main(void) {
  int fast = _fcreatetimer(5000);
  if (_fwaittimer(fast) >= 1) say("fast timer ticks");
  _ffreetimer(fast);
  int none = _fcreatetimer(-5);
  if (none == 0) say("negative frequency gives 0");
  _ffreetimer(none); /* freeing no timer does nothing */
  _fwaittimer(none);
  say("not reached");
  return 0;
}
