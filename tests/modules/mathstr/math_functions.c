/* Trigonometry in degrees and the elementary functions: each result as its float text and, where the
 * exact value matters, its bit pattern. The conversion factors are the single-precision ones, but the
 * product with the argument is not rounded: Sin(180) is +2.4e-8, not -8.7e-8. */
#include "kr.h"

static void show(const char* label, float v) {
  union {
    float f;
    int i;
  } u;
  u.f = v;
  sayKV(label, __krStrConcat(__krStrConcat(__krStrFromFloat(v), S(" ")), _fhex(u.i)));
}

//> Sin(180) 2.433593e-008 32D10B46
//> Sin(90) 1.000000 3F800000
//> Sin(30) 0.500000 3F000000
//> Cos(180) -1. BF800000
//> Cos(90) 1.216796e-008 32510B46
//> Cos(60) 0.500000 3F000000
//> Tan(45) 1.000000 3F800000
//> Tan(-45) -1. BF800000
//> ASin(1) 90.000000 42B40000
//> ASin(0.5) 30.000000 41F00000
//> ACos(-1) 180.000000 43340000
//> ACos(0.5) 60.000000 42700000
//> ATan(1) 45.000000 42340000
//> ATan(-1) -45. C2340000
//> ATan2(1,0) 90.000000 42B40000
//> ATan2(0,-1) 180.000000 43340000
//> ATan2(-1,0) -90. C2B40000
//> ATan2(-1,-1) -135. C3070000
//> ATan2(0,1) 0.000000 00000000
//> Sqr(16) 4.000000 40800000
//> Sqr(2) 1.414214 3FB504F3
//> Floor(-0.5) -1. BF800000
//> Ceil(-0.5) -0.000000 80000000
//> Floor(2.5) 2.000000 40000000
//> Ceil(2.5) 3.000000 40400000
//> Exp(1) 2.718282 402DF854
//> Exp(0) 1.000000 3F800000
//> Log(1) 0.000000 00000000
//> Log(2.718282) 1.000000 3F800000
//> Log10(1000) 3.000000 40400000
//> Log10(0.01) -2. C0000000
//> Log(0) -INFINITY
//> Log10(0) -INFINITY
//> Log(-1) NAN
//> Log10(-1) NAN
//> Sqr(-1) NAN
//> ASin(2) NAN
//> ACos(-2) NAN
//> Exp(100) INFINITY
int main(void) {
  show("Sin(180)", _fsin(180));
  show("Sin(90)", _fsin(90));
  show("Sin(30)", _fsin(30));
  show("Cos(180)", _fcos(180));
  show("Cos(90)", _fcos(90));
  show("Cos(60)", _fcos(60));
  show("Tan(45)", _ftan(45));
  show("Tan(-45)", _ftan(-45));
  show("ASin(1)", _fasin(1));
  show("ASin(0.5)", _fasin(0.5f));
  show("ACos(-1)", _facos(-1));
  show("ACos(0.5)", _facos(0.5f));
  show("ATan(1)", _fatan(1));
  show("ATan(-1)", _fatan(-1));
  show("ATan2(1,0)", _fatan2(1, 0));
  show("ATan2(0,-1)", _fatan2(0, -1));
  show("ATan2(-1,0)", _fatan2(-1, 0));
  show("ATan2(-1,-1)", _fatan2(-1, -1));
  show("ATan2(0,1)", _fatan2(0, 1));
  show("Sqr(16)", _fsqr(16));
  show("Sqr(2)", _fsqr(2));
  show("Floor(-0.5)", _ffloor(-0.5f));
  show("Ceil(-0.5)", _fceil(-0.5f));
  show("Floor(2.5)", _ffloor(2.5f));
  show("Ceil(2.5)", _fceil(2.5f));
  show("Exp(1)", _fexp(1));
  show("Exp(0)", _fexp(0));
  show("Log(1)", _flog(1));
  show("Log(2.718282)", _flog(2.718282f));
  show("Log10(1000)", _flog10(1000));
  show("Log10(0.01)", _flog10(0.01f));
  /* Outside the domains: the IEEE results, whatever the sign of the NaN. */
  sayKF("Log(0)", _flog(0));
  sayKF("Log10(0)", _flog10(0));
  sayKF("Log(-1)", _flog(-1));
  sayKF("Log10(-1)", _flog10(-1));
  sayKF("Sqr(-1)", _fsqr(-1));
  sayKF("ASin(2)", _fasin(2));
  sayKF("ACos(-2)", _facos(-2));
  sayKF("Exp(100)", _fexp(100));
  return 0;
}
