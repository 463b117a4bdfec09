/* Strings as compiled code uses them: float and integer texts (floats come back on the x87 stack),
 * parsing, comparison, Concat handing back its first argument, and ownership: after a million
 * temporaries no string is left active. */
#include "kr.h"

static const float floats[] = {0.0f,     -0.0f, 1.0f,  0.5f,  1e-6f,  9999999.0f, 10000000.0f, -1.0f,
                               -123.25f, -2.0f, 1e10f, 5e-7f, -0.05f, 0.001234f,  2.75f};
//> 0.000000
//> -0.000000
//> 1.000000
//> 0.500000
//> 0.000001
//> 9999999.000000
//> 1.e+007
//> -1.
//> -123.25
//> -2.
//> 1.e+010
//> 5.e-007
//> -5.e-002
//> 0.001234
//> 2.750000
//> INFINITY
//> -INFINITY
//> NAN
//> -2147483648 -5 0
//> parse 42 0 -17 1000.000000 -2.5 0.000000
//> compare -1 -1 1 0 1
//> concat same abcd
//> load empty 0
//> stored kept

static int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int main(void) {
  for (unsigned i = 0; i < sizeof floats / sizeof floats[0]; ++i) sayFloat(floats[i]);
  sayFloat(__builtin_inff());
  sayFloat(-__builtin_inff());
  sayFloat(__builtin_nanf(""));

  sayStr(__krStrConcat(__krStrConcat(__krStrConcat(__krStrFromInt(-2147483647 - 1), S(" ")),
                                     __krStrConcat(__krStrFromInt(-5), S(" "))),
                       __krStrFromInt(0)));

  Str line = S("parse");
  int ints[] = {__krStrToInt(S(" 42abc")), __krStrToInt(S("abc")), __krStrToInt(S("-17"))};
  for (int i = 0; i < 3; ++i) line = __krStrConcat(__krStrConcat(line, S(" ")), __krStrFromInt(ints[i]));
  float fl[] = {__krStrToFloat(S("1e3")), __krStrToFloat(S(" -2.5e0x")), __krStrToFloat(S("x1"))};
  for (int i = 0; i < 3; ++i) line = __krStrConcat(__krStrConcat(line, S(" ")), __krStrFromFloat(fl[i]));
  sayStr(line);

  const char* pairs[][2] = {{"abc", "abd"}, {"ab", "abc"}, {"b", "abc"}, {"", ""}, {"\xc8", "z"}};
  line = S("compare");
  for (int i = 0; i < 5; ++i)
    line = __krStrConcat(__krStrConcat(line, S(" ")),
                         __krStrFromInt(sign(__krStrCompare(S(pairs[i][0]), S(pairs[i][1])))));
  sayStr(line);

  Str a = S("ab");
  Str r = __krStrConcat(a, S("cd"));
  sayKV(r == a ? "concat same" : "concat other", r);

  Str var = 0;
  Str empty = __krStrLoad(&var);
  sayKI(empty ? "load empty" : "load null", __krStrCompare(empty, S("")));

  for (int i = 0; i < 1000000; ++i) {
    Str t = __krStrConcat(__krStrFromInt(i), __krStrFromFloat((float)i));
    __krStrStore(&var, t);
    if (__krStrCompare(__krStrLoad(&var), S("")) <= 0) say("empty temporary");
  }
  __krStrStore(&var, S("kept"));
  sayKV("stored", __krStrLoad(&var));
  __krStrRelease(var);
  _fruntimestats();
  return 0;
}
//! stderr Active strings:0
//! nostderr string@
