/* The same algorithm as objects.bb, in C against the same run-time. The type descriptor, which every
 * New and Delete writes, lies on a page of its own, as in compiled BASIC. */
#include "kr.h"
#include "words.h"
static kw tP[] __attribute__((section(".data"), aligned(4096))) = {
    5,  0, (kw)&tP[1],       (kw)&tP[1],       0,
    -1, 0, (kw)&tP[6],       (kw)&tP[6],       0,
    -1, 3, (kw)&__krFltType, (kw)&__krFltType, (kw)&__krFltType};
int main(void) {
  int i, k, r, t = _fmillisecs();
  void* p = 0;
  float total = 0;
  for (k = 1; k <= 500; ++k) {
    for (i = 1; i <= 1000; ++i) {
      __krObjStore(&p, __krObjNew(tP));
      *(float*)(*(kw**)p + 2) = i;
    }
    for (r = 1; r <= 10; ++r)
      if (__krObjEachFirst(&p, tP)) do {
          kw* f = *(kw**)p;
          *(float*)f += *(float*)(f + 2);
        } while (__krObjEachNext(&p));
    if (__krObjEachFirst(&p, tP)) do
        total += *(float*)*(kw**)p;
      while (__krObjEachNext(&p));
    __krObjDeleteEach(tP);
  }
  sayInt(_fmillisecs() - t);
  sayFloat(total);
  return 0;
}
