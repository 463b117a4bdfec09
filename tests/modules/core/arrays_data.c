/* Dim arrays and vectors laid out as the compiler lays them out, Data/Read/Restore on a hand-made data
 * table, and the arithmetic helpers (float results on the x87 stack). Reading past the end of the
 * data is a run-time error. */
#include "kr.h"

/* Dim arrays: data, element kind, dimension count, then the bounds as written in Dim. */
static int ints[] = {0, 1, 1, 10};
static int grid[] = {0, 2, 2, 2, 3};
static int names[] = {0, 3, 1, 4};
static int vecType[] = {6, 5, (int)&__krStrType};

/* Data items: kind, value. 0x40300000 is the float 2.75. */
static int data[] = {1, 3, 2, 0x40300000, 4, (int)"12x", 1, -5, 4, (int)"1e3", 0, 0};

static Str sp(Str a, Str b) { return __krStrConcat(__krStrConcat(a, S(" ")), b); }
static Str num(int v) { return __krStrFromInt(v); }
static Str flt(float v) { return __krStrFromFloat(v); }

//> ints 11 zero 1
//> grid 3 12
//> names released
//> vector cleared
//> read 3 2 12 -5 1000.000000 2.750000 12
//> mod -1 1 -3 0
//> abs -2147483648 5 sgn 0 -1 1
//> float 0.000000 -1. -0.000000 -1.5 1024.000000 1.414214
//! stderr Active strings:0
//! exit 1
//! stderr Out of data
int main(void) {
  __krDimArray(ints);
  int zero = 1;
  for (int i = 0; i < 11; ++i) zero &= ((int*)ints[0])[i] == 0;
  sayStr(sp(sp(sp(S("ints"), num(ints[3])), S("zero")), num(zero)));
  __krDimArray(grid);
  sayStr(sp(sp(S("grid"), num(grid[3])), num(grid[4])));
  __krUndimArray(grid);
  __krUndimArray(grid); /* no storage: nothing to do */

  __krDimArray(names);
  Str* n = (Str*)names[0];
  __krStrStore(&n[0], S("a"));
  __krStrStore(&n[4], S("e"));
  __krUndimArray(names);
  say(names[0] == 0 ? "names released" : "names kept");

  Str* v = __krVecAlloc(vecType);
  __krStrStore(&v[1], S("x"));
  __krVecFree(v, vecType);
  say("vector cleared");
  _fruntimestats();

  __krRestore(data);
  int a = __krReadInt(), b = __krReadInt(), c = __krReadInt();
  Str s = __krReadStr();
  float f = __krReadFloat();
  __krRestore(&data[2]);
  Str t = __krReadStr();
  int d = __krReadInt();
  sayStr(sp(sp(sp(sp(sp(sp(sp(S("read"), num(a)), num(b)), num(c)), s), flt(f)), t), num(d)));

  sayStr(sp(sp(sp(sp(S("mod"), num(__krMod(-7, 3))), num(__krMod(7, -3))), num(__krMod(-3, 5))),
            num(__krMod(-2147483647 - 1, -1))));
  sayStr(sp(
      sp(sp(sp(sp(sp(S("abs"), num(__krAbs(-2147483647 - 1))), num(__krAbs(-5))), S("sgn")), num(__krSgn(0))),
         num(__krSgn(-7))),
      num(__krSgn(9))));
  sayStr(sp(sp(sp(sp(sp(sp(S("float"), flt(__krFSgn(-0.0f))), flt(__krFSgn(-3.0f))), flt(__krFAbs(-0.0f))),
                  flt(__krFMod(-7.5f, 2.0f))),
               flt(__krFPow(2.0f, 10.0f))),
            flt(__krFPow(2.0f, 0.5f))));

  __krRestore(&data[10]);
  __krReadInt();
  say("not reached");
  return 0;
}
