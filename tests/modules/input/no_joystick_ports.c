/* Joystick commands on ports without a joystick answer 0 at once; MoveMouse sets the position without
 * showing up in the speed readings; nothing pressed reads as nothing. */
#include "kr.h"

//> type -1: 0
//> type 0: 0
//> x 5 is zero: 1
//> z -1 is zero: 1
//> dir 0: 0
//> get 0: 0
//> wait 3: 0
//> joywait 0: 0
//> hit 1 2: 0
//> mouse 100 50
//> speed 0 0 0
//> speed after 0 0
//> keys 0 0 0
int main(void) {
  sayKI("type -1:", _fjoytype(-1));
  sayKI("type 0:", _fjoytype(0));
  sayKI("x 5 is zero:", _fjoyx(5) == 0.0f);
  sayKI("z -1 is zero:", _fjoyz(-1) == 0.0f);
  sayKI("dir 0:", _fjoyxdir(0));
  sayKI("get 0:", _fgetjoy(0));
  sayKI("wait 3:", _fwaitjoy(3));
  sayKI("joywait 0:", _fjoywait(0));
  sayKI("hit 1 2:", _fjoyhit(1, 2));
  _fflushjoy();
  _fmovemouse(100, 50);
  sayKV("mouse",
        __krStrConcat(__krStrConcat(__krStrFromInt(_fmousex()), S(" ")), __krStrFromInt(_fmousey())));
  sayKV("speed", __krStrConcat(__krStrConcat(__krStrConcat(__krStrFromInt(_fmousexspeed()), S(" ")),
                                             __krStrConcat(__krStrFromInt(_fmouseyspeed()), S(" "))),
                               __krStrFromInt(_fmousezspeed())));
  sayKV("speed after", __krStrConcat(__krStrConcat(__krStrFromInt(_fmousexspeed()), S(" ")),
                                     __krStrFromInt(_fmouseyspeed())));
  sayKV("keys", __krStrConcat(__krStrConcat(__krStrConcat(__krStrFromInt(_fkeydown(30)), S(" ")),
                                            __krStrConcat(__krStrFromInt(_fkeyhit(1)), S(" "))),
                              __krStrFromInt(_fgetkey())));
  return 0;
}
