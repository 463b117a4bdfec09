// The string helper routines of compiled code. `$` arguments are consumed: each routine releases the
// strings it was given unless it hands them back (Concat) or stores them (Store).
//
// Compare, Concat and Const handle the short texts of expression temporaries inline and without any
// call; everything else takes the general forms below.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "core/core_routines.h"
#include "core/string_pool_inline.h"

using namespace stringpool;

namespace {

// Byte-wise comparison of unsigned bytes, four at a time (loaded big-endian, so that the first
// differing byte decides), without a library call for the short texts that dominate.
KR_INLINE int32_t compareShort(const char* x, const char* y, size_t n) {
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

// The two 16-byte steps of the short paths below, on one SSE2 register on x86 and on two 64-bit words
// elsewhere (little-endian, so the lowest set bit marks the first byte).
//
// The index of the first byte at which two 16-byte slots differ; 16 when they are equal.
KR_INLINE uint32_t firstDifference16(const char* x, const char* y) {
#if defined(__SSE2__)
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  uint32_t differ = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & 0xFFFF;
  return differ ? static_cast<uint32_t>(__builtin_ctz(differ)) : 16;
#else
  uint64_t a[2], b[2];
  std::memcpy(a, x, 16);
  std::memcpy(b, y, 16);
  if (uint64_t d = a[0] ^ b[0]) return static_cast<uint32_t>(__builtin_ctzll(d)) / 8;
  if (uint64_t d = a[1] ^ b[1]) return 8 + static_cast<uint32_t>(__builtin_ctzll(d)) / 8;
  return 16;
#endif
}

// Copies 16 bytes from `text` to `slot` and returns the index of the first NUL among them (16 if none).
// Reads all 16 bytes whatever the text's length: the caller makes sure they lie in one page.
[[gnu::no_sanitize_address]] KR_INLINE uint32_t copy16FindNul(char* slot, const char* text) {
#if defined(__SSE2__)
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(slot), bytes);
  uint32_t nuls = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
  return nuls ? static_cast<uint32_t>(__builtin_ctz(nuls)) : 16;
#else
  uint64_t w[2];
  __builtin_memcpy(w, text, 16);
  __builtin_memcpy(slot, w, 16);
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  // The lowest byte flagged here is the first NUL (borrows only ever flag bytes above it).
  for (int i = 0; i < 2; ++i)
    if (uint64_t z = (w[i] - kOnes) & ~w[i] & kHighs)
      return 8 * i + static_cast<uint32_t>(__builtin_ctzll(z)) / 8;
  return 16;
#endif
}

KR_INLINE int32_t compareTexts(const StringObject* a, const StringObject* b) {
  std::string_view x = view(a), y = view(b);
  size_t common = x.size() < y.size() ? x.size() : y.size();
  int32_t result =
      common <= 64 ? compareShort(x.data(), y.data(), common) : std::memcmp(x.data(), y.data(), common);
  if (result == 0) result = x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
  return result;
}

KR_INLINE int32_t compareSlow(StringObject* a, StringObject* b) {
  int32_t result = compareTexts(a, b);
  release(a);
  if (b != a) release(b);
  return result;
}

KR_INLINE StringObject* concatSlow(StringObject* a, StringObject* b) {
  if (!a) return b ? b : make(nullptr, 0);
  if (!b) return a;
  appendSlow(a, b->data, b->size);  // safe when b is a: append copies before it frees
  if (b != a) release(b);
  return a;
}

// Out of line: inlined, its call to strlen makes the entry of krStrConst's short path heavier.
[[gnu::noinline]] StringObject* constSlow(const char* text) {
  return text ? makeSlow(text, std::strlen(text)) : makeSlow(nullptr, 0);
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
  if (!a || !b || a == b || !atHome(a) || !atHome(b)) return compareSlow(a, b);
  // Both texts sit in 16-byte home slots: one comparison of the two slots finds the first differing
  // byte, and only bytes inside the shorter text count.
  uint32_t common = a->size < b->size ? a->size : b->size;
  uint32_t i = firstDifference16(a->data, b->data);
  int32_t result;
  if (i < common) {
    result = static_cast<unsigned char>(a->data[i]) < static_cast<unsigned char>(b->data[i]) ? -1 : 1;
  } else {
    result = a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
  }
  giveNode(a);
  giveNode(b);
  return result;
}

StringObject* krStrConcat(StringObject* a, StringObject* b) {
  // b at home is at most 15 bytes long.
  if (!a || !b || a == b || !atHome(b) || b->size >= a->capacity - a->size) return concatSlow(a, b);
  copyShort(a->data + a->size, b->data, b->size);
  a->size += b->size;
  a->data[a->size] = 0;
  giveNode(b);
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

// A constant text of up to 15 bytes is copied with one 16-byte move into the home slot of the node
// it will get, and its length found there. The move may read past the text's NUL, but never into
// the next page, where reading could fault: the bytes beyond the NUL land in the slot, which is the
// node's own, and mean nothing; so the address checker is told not to object here.
[[gnu::no_sanitize_address]] StringObject* krStrConst(const char* text) {
  StringObject* s = pool.free.next;
  if (!text || s == &pool.free || (reinterpret_cast<uintptr_t>(text) & 4095) > 4096 - kHomeBytes)
    return constSlow(text);
  char* home = homeOf(s);
  uint32_t size = copy16FindNul(home, text);
  if (size == kHomeBytes) return constSlow(text);
  return holding(takeNode(s), home, size, kHomeBytes);
}
