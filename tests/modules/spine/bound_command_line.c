/* A bound game cuts its argument string from its command line. The stand-alone debugger shows only
 * run-time errors (on standard error without a display), so the text travels in one, together with
 * SystemProperty("appdir"); the error ends the game with code 1. */
#include "kr.h"

//@ bound
//@ args -level  3
//! stderr Error!: [-level  3] in /
//! exit 1
int main(void) {
  Str text = __krStrConcat(__krStrConcat(S("["), _fcommandline()), S("] in "));
  _fruntimeerror(__krStrConcat(text, _fsystemproperty(S("appdir"))));
  return 0;
}
