/* The same algorithm as strings.bb, in C against the same run-time. */
#include "kr.h"
int main(void) {
  int i, k, n = 0, t = _fmillisecs();
  Str s = 0;
  for (k = 1; k <= 20000; ++k) {
    __krStrStore(&s, 0);
    for (i = 1; i <= 50; ++i)
      __krStrStore(&s, __krStrConcat(__krStrConcat(__krStrLoad(&s), __krStrFromInt(i)), S(",")));
    n += _flen(__krStrLoad(&s)) + _flen(_fmid(__krStrLoad(&s), 10, 20));
  }
  sayInt(_fmillisecs() - t);
  sayInt(n);
  __krStrRelease(s);
  return 0;
}
