/* The generator: its documented sequence from the start of a run, SeedRnd's 16-bit rule, and the ranges
 * of Rnd and Rand over many draws, including ranges whose size does not fit 32 bits. */
#include "kr.h"

static void sayRands(const char* label, int seed) {
  _fseedrnd(seed);
  Str line = S(label);
  for (int i = 0; i < 3; i++)
    line = __krStrConcat(__krStrConcat(line, S(" ")), __krStrFromInt(_frand(1, 1000)));
  sayStr(line);
}

/* Draws Rand(from, to) many times; reports whether every result was inside and the spread covered. */
static void sayWide(const char* label, int from, int to, int swapped) {
  int inside = 1;
  unsigned seen = 0; /* which eighths of the range were hit */
  for (int i = 0; i < 4000; i++) {
    int v = swapped ? _frand(to, from) : _frand(from, to);
    if (v < from || v > to) inside = 0;
    seen |= 1u << (int)(((double)v - from) * 8 / ((double)to - from + 1));
  }
  sayKV(label, S(inside && seen == 0xFF ? "inside, all eighths" : "WRONG"));
}

//> first Rnd(0,1) 0.355659 exact
//> Rand(1,6) 3 5 2 3 4
//> SeedRnd(0) 737 344 123
//> SeedRnd(1) 737 344 123
//> SeedRnd(5) 683 717 611
//> SeedRnd(65541) 683 717 611
//> SeedRnd(-1) 264 742 480
//> Rand(5,5) 5
//> Rand(6,1) 3
//> Rnd(10) inside
//> Rnd(-3,7) inside
//> Rand(0) 0 and 1
//> Rand(1,6) all six, nothing else
//> Rand(-2147483648,2147483647) inside, all eighths
//> Rand(-1000000000,2000000000) inside, all eighths
//> Rand(2147483647,-2147483647) inside, all eighths
int main(void) {
  float first = _frnd(0, 1);
  sayKV("first Rnd(0,1)",
        __krStrConcat(__krStrFromFloat(first), S(first == 0.35565948486328125f ? " exact" : " INEXACT")));

  _fseedrnd(4660); /* the state every run starts from */
  Str line = S("Rand(1,6)");
  for (int i = 0; i < 5; i++) line = __krStrConcat(__krStrConcat(line, S(" ")), __krStrFromInt(_frand(1, 6)));
  sayStr(line);

  sayRands("SeedRnd(0)", 0);
  sayRands("SeedRnd(1)", 1);
  sayRands("SeedRnd(5)", 5);
  sayRands("SeedRnd(65541)", 65541);
  sayRands("SeedRnd(-1)", -1);

  sayKI("Rand(5,5)", _frand(5, 5));
  _fseedrnd(4660);
  sayKI("Rand(6,1)", _frand(6, 1));

  /* 70000 draws pass through every generator value at least once in all likelihood; the bounds must
   * hold for each. */
  int ok = 1;
  for (int i = 0; i < 70000; i++) {
    float v = _frnd(10, 0);
    if (!(v > 0 && v < 10)) ok = 0;
  }
  sayKV("Rnd(10)", S(ok ? "inside" : "OUTSIDE"));
  ok = 1;
  for (int i = 0; i < 70000; i++) {
    float v = _frnd(-3, 7);
    if (!(v > -3 && v < 7)) ok = 0;
  }
  sayKV("Rnd(-3,7)", S(ok ? "inside" : "OUTSIDE"));

  int seen = 0, bad = 0;
  for (int i = 0; i < 1000; i++) {
    int v = _frand(0, 1);
    if (v == 0 || v == 1)
      seen |= 1 << v;
    else
      bad = 1;
  }
  sayKV("Rand(0)", S(seen == 3 && !bad ? "0 and 1" : "WRONG"));
  seen = bad = 0;
  for (int i = 0; i < 1000; i++) {
    int v = _frand(1, 6);
    if (v >= 1 && v <= 6)
      seen |= 1 << v;
    else
      bad = 1;
  }
  sayKV("Rand(1,6)", S(seen == 0x7E && !bad ? "all six, nothing else" : "WRONG"));

  sayWide("Rand(-2147483648,2147483647)", -2147483647 - 1, 2147483647, 0);
  sayWide("Rand(-1000000000,2000000000)", -1000000000, 2000000000, 0);
  sayWide("Rand(2147483647,-2147483647)", -2147483647, 2147483647, 1);
  return 0;
}
