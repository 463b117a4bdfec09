/* The same algorithm as banks.bb, in C with the bank's memory reached inline: each access checked
 * against the bank's size, as Peek and Poke check it. */
#include "kr.h"
struct view {
  unsigned char* data;
  int size;
};
int main(void) {
  int i, k, s = 0, b = _fcreatebank(40000), t = _fmillisecs();
  struct view* v = __krBankView(b);
  for (k = 1; k <= 3000; ++k) {
    for (i = 0; i <= 9999; ++i) {
      int at = i * 4, value = i + k;
      if (at >= 0 && at <= v->size - 4) __builtin_memcpy(v->data + at, &value, 4);
    }
    for (i = 0; i <= 9999; ++i) {
      int at = i * 4, value = 0;
      if (at >= 0 && at <= v->size - 4) __builtin_memcpy(&value, v->data + at, 4);
      s += value;
    }
  }
  sayInt(_fmillisecs() - t);
  sayInt(s);
  _ffreebank(b);
  return 0;
}
