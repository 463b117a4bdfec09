/* The timing commands as a game loop uses them: Delay keeps the clock moving, and a timer's wait reports
 * every tick that passed since the previous wait, however many there were. */
#include "kr.h"

//> delay 0 returns
//> clock advanced by the delay
//> ticks collapsed into one wait
//> next wait counts a new tick
//> freed twice
int main(void) {
  _fdelay(0);
  say("delay 0 returns");

  int start = _fmillisecs();
  _fdelay(120);
  if (_fmillisecs() - start >= 120) say("clock advanced by the delay");

  /* 10 Hz: ticks after 100, 200 and 300 ms; a wait after 350 ms returns all of them at once. */
  int timer = _fcreatetimer(10);
  _fdelay(350);
  int ticks = _fwaittimer(timer);
  if (ticks >= 3)
    say("ticks collapsed into one wait");
  else
    sayKI("too few ticks:", ticks);
  /* The event was consumed: this wait blocks until the next tick. */
  if (_fwaittimer(timer) >= 1) say("next wait counts a new tick");

  _ffreetimer(timer);
  _ffreetimer(timer);
  say("freed twice");
  return 0;
}
