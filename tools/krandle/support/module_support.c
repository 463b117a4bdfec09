/* The routines GCC calls on its own when it compiles ordinary C for i386: block copies and fills for
 * struct assignments and initialisers, and the 64-bit division helpers. `krandle build` links this
 * object into every module, so a module needs no C library. Every definition is weak: a module that
 * defines one of these names itself keeps its own.
 *
 * Freestanding: nothing here may make GCC call one of these routines again (see the flags in
 * CMakeLists.txt), so copies use string instructions and the division uses `divl` and shifts. */
#include <stddef.h>
#include <stdint.h>

#define SUPPORT __attribute__((weak))

SUPPORT void* memcpy(void* dst, const void* src, size_t n) {
  void* d = dst;
  __asm__ volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
  return dst;
}

SUPPORT void* memmove(void* dst, const void* src, size_t n) {
  if ((uintptr_t)dst - (uintptr_t)src >= n) return memcpy(dst, src, n);  /* no overlap behind */
  /* The destination overlaps the source from above: copy from the last byte down. */
  void* d = (char*)dst + n - 1;
  const void* s = (const char*)src + n - 1;
  __asm__ volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
  return dst;
}

SUPPORT void* memset(void* dst, int value, size_t n) {
  void* d = dst;
  __asm__ volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
  return dst;
}

SUPPORT int memcmp(const void* a, const void* b, size_t n) {
  const unsigned char *p = a, *q = b;
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
  return 0;
}

/* Unsigned 64-bit division. A divisor of zero divides by zero in hardware, so the program ends with
 * "Integer divide by zero" as for a 32-bit division. */
static uint64_t udivmod(uint64_t n, uint64_t d, uint64_t* remainder) {
  uint32_t dh = (uint32_t)(d >> 32);
  if (dh == 0) {
    /* A 32-bit divisor: the long division of two 32-bit digits, each step one `divl`. */
    uint32_t dl = (uint32_t)d, qh, qlo, r;
    __asm__("divl %4" : "=a"(qh), "=d"(r) : "a"((uint32_t)(n >> 32)), "d"(0u), "rm"(dl));
    __asm__("divl %4" : "=a"(qlo), "=d"(r) : "a"((uint32_t)n), "d"(r), "rm"(dl));
    if (remainder) *remainder = r;
    return (uint64_t)qh << 32 | qlo;
  }
  /* A divisor of 33 bits or more: the quotient fits in 32 bits; shift and subtract. */
  uint64_t q = 0, r = 0;
  for (int i = 63; i >= 0; --i) {
    r = r << 1 | ((n >> i) & 1);
    if (r >= d) {
      r -= d;
      q |= (uint64_t)1 << i;
    }
  }
  if (remainder) *remainder = r;
  return q;
}

static uint64_t magnitude(int64_t v) { return v < 0 ? 0 - (uint64_t)v : (uint64_t)v; }

SUPPORT uint64_t __udivdi3(uint64_t a, uint64_t b) { return udivmod(a, b, 0); }

SUPPORT uint64_t __umoddi3(uint64_t a, uint64_t b) {
  uint64_t r;
  udivmod(a, b, &r);
  return r;
}

SUPPORT uint64_t __udivmoddi4(uint64_t a, uint64_t b, uint64_t* remainder) { return udivmod(a, b, remainder); }

/* Signed: the quotient truncates toward zero; the remainder takes the dividend's sign. */
SUPPORT int64_t __divdi3(int64_t a, int64_t b) {
  uint64_t q = udivmod(magnitude(a), magnitude(b), 0);
  return (int64_t)((a < 0) != (b < 0) ? 0 - q : q);
}

SUPPORT int64_t __moddi3(int64_t a, int64_t b) {
  uint64_t r;
  udivmod(magnitude(a), magnitude(b), &r);
  return (int64_t)(a < 0 ? 0 - r : r);
}

SUPPORT int64_t __divmoddi4(int64_t a, int64_t b, int64_t* remainder) {
  uint64_t r, q = udivmod(magnitude(a), magnitude(b), &r);
  if (remainder) *remainder = (int64_t)(a < 0 ? 0 - r : r);
  return (int64_t)((a < 0) != (b < 0) ? 0 - q : q);
}

/* 64-bit shifts: GCC inlines them for i386, but other compilers' output may call these. */
SUPPORT int64_t __ashldi3(int64_t a, int n) { return (int64_t)((uint64_t)a << (n & 63)); }
SUPPORT int64_t __ashrdi3(int64_t a, int n) { return a >> (n & 63); }
SUPPORT uint64_t __lshrdi3(uint64_t a, int n) { return a >> (n & 63); }
