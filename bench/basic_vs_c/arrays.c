/* The same algorithm as arrays.bb, written in C against the same run-time. */
#include "kr.h"
static int a[] = {0, 1, 1, 9999};
static int vt[] = {6, 100, (int)&__krIntType};
int main(void) {
  int i, k, s = 0, t, *v;
  __krDimArray(a);
  v = __krVecAlloc(vt);
  for (i = 0; i <= 9999; ++i) ((int*)a[0])[i] = i;
  for (i = 0; i <= 99; ++i) v[i] = i;
  t = _fmillisecs();
  for (k = 1; k <= 300; ++k) {
    for (i = 0; i <= 9999; ++i) s += ((int*)a[0])[i];
    for (i = 0; i <= 99; ++i) s += v[i];
  }
  sayInt(_fmillisecs() - t);
  sayInt(s);
  return 0;
}
