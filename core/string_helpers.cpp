// The string helper routines of compiled code. `$` arguments are consumed: each routine releases the
// strings it was given unless it hands them back (Concat) or stores them (Store).
#include <cstring>

#include "core/core_routines.h"
#include "core/string_pool_inline.h"

using namespace stringpool;

namespace {

// Byte-wise comparison of unsigned bytes, four at a time (loaded big-endian, so that the first
// differing byte decides), without a library call for the short texts that dominate.
inline int32_t compareBytes(const char* x, const char* y, size_t n) {
  if (n > 64) return std::memcmp(x, y, n);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t p, q;
    std::memcpy(&p, x + i, 4);
    std::memcpy(&q, y + i, 4);
    if (p != q) return __builtin_bswap32(p) < __builtin_bswap32(q) ? -1 : 1;
  }
  for (; i < n; ++i) {
    int d = static_cast<unsigned char>(x[i]) - static_cast<unsigned char>(y[i]);
    if (d) return d;
  }
  return 0;
}

}  // namespace

StringObject* krStrLoad(StringObject** var) {
  StringObject* s = *var;
  return s ? make(s->data, s->size) : make(nullptr, 0);
}

void krStrRelease(StringObject* s) noexcept { release(s); }

void krStrStore(StringObject** var, StringObject* s) noexcept {
  StringObject* old = *var;
  if (old != s) release(old);
  *var = s;
}

int32_t krStrCompare(StringObject* a, StringObject* b) noexcept {
  std::string_view x = view(a), y = view(b);
  size_t common = x.size() < y.size() ? x.size() : y.size();
  int32_t result = compareBytes(x.data(), y.data(), common);
  if (result == 0) result = x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
  release(a);
  if (b != a) release(b);
  return result;
}

StringObject* krStrConcat(StringObject* a, StringObject* b) {
  if (!a) return b ? b : make(nullptr, 0);
  if (!b) return a;
  append(a, b->data, b->size);  // safe when b is a: append copies before it frees
  if (b != a) release(b);
  return a;
}

int32_t krStrToInt(StringObject* s) noexcept {
  int32_t v = parseInt(view(s));
  release(s);
  return v;
}

StringObject* krStrFromInt(int32_t value) {
  char buf[32];
  return make(buf, formatInt(value, buf));
}

float krStrToFloat(StringObject* s) {
  float v = parseFloat(view(s));
  release(s);
  return v;
}

StringObject* krStrFromFloat(float value) {
  char buf[32];
  return make(buf, formatFloat(value, buf));
}

StringObject* krStrConst(const char* text) { return text ? make(text, std::strlen(text)) : make(nullptr, 0); }
