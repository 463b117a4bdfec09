/* Ordinary C that makes GCC call routines of its own: a large struct copy (memcpy), a zeroed local
 * array and a fill (memset), an overlapping move (memmove), a comparison (memcmp) and 64-bit division and modulo
 * (__divdi3, __udivdi3, __moddi3, __umoddi3). `krandle build` links its support object into the module,
 * so the program builds and gives C's results; a 64-bit division by zero is "Integer divide by zero". */
#include "kr.h"

void* memmove(void* dst, const void* src, unsigned n);
int memcmp(const void* a, const void* b, unsigned n);

//> copy 7 499 1234567
//> zeroed 0 0 130
//> abcabcdefg
//> memcmp -1 0 1
//> div -4115226 -2 40000000000
//> mod -9012 3 1
//> big 3 0 0
//! exit 1
//! stderr Integer divide by zero

struct Big {
  int first;
  int filler[4998];
  int last;
};

static struct Big source;
static volatile long long sd = -123456789012LL, sdiv = 30000, szero = 0;
static volatile unsigned long long ud = 120000000000ULL, udiv = 3, ubig = 0x300000005ULL, ubd = 0x100000001ULL;

static void sayLine(const char* label, long long a, long long b, long long c) {
  /* Values as text without 64-bit printing in the run-time: split at 10^9. */
  char t[96];
  int n = 0;
  for (const char* p = label; *p; ++p) t[n++] = *p;
  long long v[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    long long x = v[i];
    t[n++] = ' ';
    if (x < 0) t[n++] = '-', x = -x;
    char digits[24];
    int k = 0;
    do digits[k++] = (char)('0' + (int)(x % 10)); while ((x /= 10) > 0);
    while (k) t[n++] = digits[--k];
  }
  t[n] = 0;
  say(t);
}

__attribute__((noipa)) static struct Big copyOf(const struct Big* b) { return *b; }

int main(void) {
  source.first = 7, source.filler[4997] = 499, source.last = 1234567;
  struct Big b = copyOf(&source);
  sayLine("copy", b.first, b.filler[4997], b.last);

  int zeroed[5000] = {0};
  static volatile unsigned fillCount = 8;
  unsigned char filled[12] = {0};
  __builtin_memset(filled + 2, 0x41, fillCount); /* a length known only at run time: a memset call */
  sayLine("zeroed", zeroed[0], zeroed[4999], filled[1] + filled[2] + filled[9] + filled[10]);

  char text[11] = "abcdefg";
  memmove(text + 3, text, 7);
  text[10] = 0;
  say(text);

  sayLine("memcmp", memcmp("abc", "abd", 3), memcmp("abc", "abc", 3), memcmp("b", "a", 1));
  sayLine("div", sd / sdiv, (long long)-5 / 2, (long long)(ud / udiv));
  sayLine("mod", sd % sdiv, 7 % 4, (long long)(ubig % ubd) - 1);
  sayLine("big", (long long)(ubig / ubd), 0, 0);
  return (int)(sd / szero);
}
