/* Debug mode: PlaySound of 0 is no error, FreeSound of a freed sound does nothing, and a sound command
 * on a freed sound is "Sound does not exist". */
//@ driver audio_render
//@ debug
//! exit 1
//! stderr Sound does not exist
#include "kr.h"

//> play 0 gives 0
//> freed twice
int main(void) {
  int s = _floadsound(S("short.wav"));
  sayKI("play 0 gives", _fplaysound(0));
  _ffreesound(s);
  _ffreesound(s);
  _ffreesound(0);
  say("freed twice");
  _fplaysound(s);
  say("not reached");
  return 0;
}
