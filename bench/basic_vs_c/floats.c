/* The same algorithm as floats.bb, in C against the same run-time. */
#include "kr.h"
int main(void) {
  int i, t = _fmillisecs();
  float x = 0, y = 0, vx = 1.5f, vy = 0.5f, d = 0;
  for (i = 1; i <= 3000000; ++i) {
    vx = vx * 0.999f + 0.001f;
    vy = vy - 0.01f;
    x = x + vx;
    y = y + vy;
    if (y < 0) y = -y, vy = -vy * 0.9f;
    d = d + _fsqr(x * x + y * y) * 0.000001f;
  }
  sayInt(_fmillisecs() - t);
  sayFloat(d);
  return 0;
}
