/* A person at the keyboard and mouse of a real window: xdotool presses keys and clicks, and the running
 * program sees them through KeyDown, KeyHit, GetKey, MouseX/MouseY and MouseHit. The driver script
 * answers each line the program prints with the next action. */
//@ xvfb
//@ driver input_real_window.py
#include "kr.h"

/* Waits up to about 20 s for cond() to hold; ends the program if it never does. */
static int waitFor(int (*cond)(void)) {
  for (int i = 0; i < 2000; ++i) {
    if (cond()) return 1;
    _fdelay(10);
  }
  say("timeout");
  _fend();
  return 0;
}

static int aDown(void) { return _fkeydown(30); }
static int aUp(void) { return !_fkeydown(30); }
static int xHit(void) { return _fkeyhit(45); }
static int moved(void) { return _fmousex() == 120 && _fmousey() == 80; }
static int pressed(void) { return _fmousedown(1); }
static int released(void) { return !_fmousedown(1); }

int main(void) {
  say("ready");
  waitFor(aDown); /* the driver holds A down */
  say("a down");
  waitFor(aUp); /* ... and lets it go */
  sayKI("a hits", _fkeyhit(30));
  sayKI("a char", _fgetkey());
  waitFor(xHit); /* Shift held, then X */
  sayKI("shift char", _fgetkey());
  sayKI("x char", _fgetkey());
  waitFor(moved); /* the pointer at (120, 80) of the client area */
  sayKI("mouse x", _fmousex());
  sayKI("mouse y", _fmousey());
  waitFor(pressed); /* the left button held */
  sayKI("mouse hits", _fmousehit(1));
  waitFor(released);
  sayKI("mouse hits after", _fmousehit(1));
  say("done");
  return 0;
}
