/* A bound game cuts its argument string from its command line. The stand-alone debugger shows only
 * run-time errors (on standard error without a display), so the text travels in one. */
#include "kr.h"

//@ bound
//@ args -level  3
//! stderr Error!: [-level  3]
int main(void) {
  _fruntimeerror(__krStrConcat(__krStrConcat(S("["), _fcommandline()), S("]")));
  return 0;
}
