/* The same algorithm as arrays.bb, written in C against the same run-time. */
#include "kr.h"
#include "words.h"
static kw a[] = {0, 1, 1, 9999};
static kw vt[] = {6, 100, (kw)&__krIntType};
int main(void) {
  int i, k, s = 0, t;
  kw* v;
  __krUndimArray(a);
  __krDimArray(a);
  v = __krVecAlloc(vt);
  for (i = 0; i <= 9999; ++i) ((kw*)a[0])[i] = i;
  for (i = 0; i <= 99; ++i) v[i] = i;
  t = _fmillisecs();
  for (k = 1; k <= 30000; ++k) {
    for (i = 0; i <= 9999; ++i) s += (int)((kw*)a[0])[i];
    for (i = 0; i <= 99; ++i) s += (int)v[i];
  }
  sayInt(_fmillisecs() - t);
  sayInt(s);
  __krVecFree(v, vt);
  return 0;
}
