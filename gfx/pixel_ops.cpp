// Rectangle fills and copies, one place per pixel size. On x86, SSE2 does the 16- and 32-bit work
// sixteen bytes at a time (keyed copies use AVX-512 store masks or AVX2 registers where the processor has
// them); elsewhere (arm64) the same loops are written on the compiler's generic 16-byte vectors, which
// give the same pixels. Rows of a 24-bit buffer are filled from a 48-byte pattern (three pixels per 9
// bytes line up with 16-byte stores every 48 bytes).
#include "gfx/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstring>

#include "gfx/pixel_ops_avx2.h"
#include "gfx/pixel_ops_avx512.h"

namespace {

// The 16-byte registers the loops below work on: SSE2 on x86, the compiler's generic vectors elsewhere
// (NEON on arm64). Both give the same bytes.
#if defined(__SSE2__)
using Vec = __m128i;
inline Vec loadVec(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void storeVec(void* p, Vec v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline void storeAligned(void* p, Vec v) { _mm_store_si128(static_cast<__m128i*>(p), v); }
// A store that bypasses the cache; streamDone orders such stores before whatever follows.
inline void storeStream(void* p, Vec v) { _mm_stream_si128(static_cast<__m128i*>(p), v); }
inline void streamDone() { _mm_sfence(); }
inline Vec splat32(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
inline Vec splat16(uint32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
inline Vec equal32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
inline Vec equal16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
inline Vec bitAnd(Vec a, Vec b) { return _mm_and_si128(a, b); }
// The lanes of `a` where `pick` is set, those of `b` elsewhere.
inline Vec select(Vec pick, Vec a, Vec b) {
  return _mm_or_si128(_mm_and_si128(pick, a), _mm_andnot_si128(pick, b));
}
inline bool allSet(Vec v) { return _mm_movemask_epi8(v) == 0xFFFF; }
inline bool noneSet(Vec v) { return _mm_movemask_epi8(v) == 0; }
#else
typedef uint8_t Vec __attribute__((vector_size(16)));
typedef uint32_t Vec32 __attribute__((vector_size(16)));
typedef uint16_t Vec16 __attribute__((vector_size(16)));
inline Vec loadVec(const void* p) {
  Vec v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void storeVec(void* p, Vec v) { std::memcpy(p, &v, sizeof v); }
inline void storeAligned(void* p, Vec v) { storeVec(p, v); }  // through memcpy: pixels are not Vecs
inline void storeStream(void* p, Vec v) { storeVec(p, v); }
inline void streamDone() {}
inline Vec splat32(uint32_t x) { return reinterpret_cast<Vec>(Vec32{x, x, x, x}); }
inline Vec splat16(uint32_t x) {
  uint16_t h = static_cast<uint16_t>(x);
  return reinterpret_cast<Vec>(Vec16{h, h, h, h, h, h, h, h});
}
inline Vec equal32(Vec a, Vec b) {
  return reinterpret_cast<Vec>(reinterpret_cast<Vec32>(a) == reinterpret_cast<Vec32>(b));
}
inline Vec equal16(Vec a, Vec b) {
  return reinterpret_cast<Vec>(reinterpret_cast<Vec16>(a) == reinterpret_cast<Vec16>(b));
}
inline Vec bitAnd(Vec a, Vec b) { return a & b; }
inline Vec select(Vec pick, Vec a, Vec b) { return (pick & a) | (~pick & b); }
inline bool allSet(Vec v) {
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] & half[1]) == ~uint64_t{0};
}
inline bool noneSet(Vec v) {
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) == 0;
}
#endif

// Copies larger than this are written with non-temporal stores: they would not stay in the cache anyway,
// and bypassing it saves reading every destination line before it is overwritten. (Fills measured no
// better that way.)
constexpr size_t kStreamBytes = size_t{1} << 20;

// Long runs (a whole contiguous buffer: Cls) are stored with the string store instruction, which on
// processors with fast string operations writes whole cache lines without reading them first, as memset
// does for large sizes; vector stores measured about 20 % slower there.
constexpr size_t kStringStoreBytes = 4096;

inline void storeString32(uint32_t* d, size_t n, uint32_t x) {
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(x) : "memory");
#else
  for (size_t i = 0; i < n; ++i) d[i] = x;
#endif
}

inline void fillRow32(uint32_t* d, int n, Vec v, uint32_t x) {
  if (static_cast<size_t>(n) * 4 >= kStringStoreBytes) return storeString32(d, static_cast<size_t>(n), x);
  int i = 0;
  while (i < n && (reinterpret_cast<uintptr_t>(d + i) & 15)) d[i++] = x;
  for (; i + 16 <= n; i += 16) {
    storeAligned(d + i, v);
    storeAligned(d + i + 4, v);
    storeAligned(d + i + 8, v);
    storeAligned(d + i + 12, v);
  }
  for (; i + 4 <= n; i += 4) storeAligned(d + i, v);
  for (; i < n; ++i) d[i] = x;
}

inline void fillRow16(uint16_t* d, int n, Vec v, uint16_t x) {
  if (static_cast<size_t>(n) * 2 >= kStringStoreBytes) {
    if (reinterpret_cast<uintptr_t>(d) & 2) *d++ = x, --n;  // pixel pairs from a 4-byte boundary
    storeString32(reinterpret_cast<uint32_t*>(d), static_cast<size_t>(n) / 2, x * 0x10001u);
    if (n & 1) d[n - 1] = x;
    return;
  }
  int i = 0;
  while (i < n && (reinterpret_cast<uintptr_t>(d + i) & 15)) d[i++] = x;
  for (; i + 32 <= n; i += 32) {
    storeAligned(d + i, v);
    storeAligned(d + i + 8, v);
    storeAligned(d + i + 16, v);
    storeAligned(d + i + 24, v);
  }
  for (; i + 8 <= n; i += 8) storeAligned(d + i, v);
  for (; i < n; ++i) d[i] = x;
}

void fillRow24(uint8_t* d, int n, const uint8_t* pattern48) {
  size_t bytes = static_cast<size_t>(n) * 3;
  Vec p0 = loadVec(pattern48), p1 = loadVec(pattern48 + 16), p2 = loadVec(pattern48 + 32);
  size_t i = 0;
  for (; i + 48 <= bytes; i += 48) {
    storeVec(d + i, p0);
    storeVec(d + i + 16, p1);
    storeVec(d + i + 32, p2);
  }
  std::memcpy(d + i, pattern48, bytes - i);
}

// One row copied with non-temporal stores once the destination is aligned.
void copyRowStream(uint8_t* d, const uint8_t* s, size_t n) {
  size_t head = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
  if (head > n) head = n;
  std::memcpy(d, s, head);
  size_t i = head;
  for (; i + 64 <= n; i += 64) {
    Vec a = loadVec(s + i), b = loadVec(s + i + 16), c = loadVec(s + i + 32), e = loadVec(s + i + 48);
    storeStream(d + i, a);
    storeStream(d + i + 16, b);
    storeStream(d + i + 32, c);
    storeStream(d + i + 48, e);
  }
  std::memcpy(d + i, s + i, n - i);
}

// One contiguous block copied with the string move instruction: on processors with fast string moves it
// runs whole cache lines and measured about 10 % faster than the streaming rows (and SDL's blit) for a
// full 640 x 480 x 32-bit buffer. Rows with gaps between them gain nothing from it.
void copyBlock(uint8_t* d, const uint8_t* s, size_t n) {
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
#else
  std::memcpy(d, s, n);
#endif
}

// Rows up to this many bytes are copied by an inline loop rather than a memmove call per row: a sprite's
// rows are short (128 bytes for 32 x 32 at 32 bits), and the call with its size dispatch cost more than
// the copy itself.
constexpr size_t kShortRowBytes = 256;

// Copies n bytes between regions that do not overlap: whole 16-byte registers, then the last 16 bytes
// again (overlapping what is already copied, with the same values); rows under 16 bytes the same way
// with 8-, 4-, 2- or 1-byte moves.
inline void copyShortRow(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 16) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) storeVec(d + i, loadVec(s + i));
    if (i < n) storeVec(d + n - 16, loadVec(s + n - 16));
    return;
  }
  auto both = [&](auto word) {
    constexpr size_t k = sizeof(word);
    decltype(word) head, tail;
    std::memcpy(&head, s, k);
    std::memcpy(&tail, s + n - k, k);
    std::memcpy(d, &head, k);
    std::memcpy(d + n - k, &tail, k);
  };
  if (n >= 8)
    both(uint64_t{});
  else if (n >= 4)
    both(uint32_t{});
  else if (n >= 2)
    both(uint16_t{});
  else if (n)
    *d = *s;
}

bool disjoint(const uint8_t* dst, const uint8_t* src, int dstPitch, int srcPitch, size_t rowBytes, int h) {
  const uint8_t* dEnd = dst + static_cast<ptrdiff_t>(h - 1) * dstPitch + rowBytes;
  const uint8_t* sEnd = src + static_cast<ptrdiff_t>(h - 1) * srcPitch + rowBytes;
  return dEnd <= src || sEnd <= dst;
}

bool overlapsForward(const uint8_t* dst, const uint8_t* src, int dstPitch, int srcPitch, int rowBytes,
                     int h) {
  // True when the regions overlap and the destination starts after the source: then the copy must run
  // backwards so that no source pixel is overwritten before it is read.
  const uint8_t* dEnd = dst + static_cast<ptrdiff_t>(h - 1) * dstPitch + rowBytes;
  const uint8_t* sEnd = src + static_cast<ptrdiff_t>(h - 1) * srcPitch + rowBytes;
  return dst < sEnd && src < dEnd && dst > src;
}

template <typename T>
void keyedRow(T* d, const T* s, int n, uint32_t key, uint32_t keyMask) {
  for (int i = 0; i < n; ++i) {
    T v = s[i];
    if ((v & keyMask) != key) d[i] = v;
  }
}
template <typename T>
void keyedRowBackward(T* d, const T* s, int n, uint32_t key, uint32_t keyMask) {
  for (int i = n - 1; i >= 0; --i) {
    T v = s[i];
    if ((v & keyMask) != key) d[i] = v;
  }
}

// Lanes of 32-bit and 16-bit pixels for the keyed row copy.
template <typename T>
struct KeyLanes;
template <>
struct KeyLanes<uint32_t> {
  static constexpr int kCount = 4;
  static Vec splat(uint32_t v) { return splat32(v); }
  static Vec equal(Vec a, Vec b) { return equal32(a, b); }
};
template <>
struct KeyLanes<uint16_t> {
  static constexpr int kCount = 8;
  static Vec splat(uint32_t v) { return splat16(v); }
  static Vec equal(Vec a, Vec b) { return equal16(a, b); }
};

// Copies the pixels of a row whose channel bits differ from the key, a register of pixels at a time:
// all-key registers are skipped, key-free ones stored whole, mixed ones blended.
template <typename T>
void keyedRowWide(T* d, const T* s, int n, uint32_t key, uint32_t keyMask) {
  using L = KeyLanes<T>;
  Vec k = L::splat(key);
  Vec m = L::splat(keyMask);
  int i = 0;
  for (; i + L::kCount <= n; i += L::kCount) {
    Vec sv = loadVec(s + i);
    Vec skip = L::equal(bitAnd(sv, m), k);
    if (allSet(skip)) continue;
    storeVec(d + i, noneSet(skip) ? sv : select(skip, loadVec(d + i), sv));
  }
  keyedRow(d + i, s + i, n - i, key, keyMask);
}

void keyedRow24(uint8_t* d, const uint8_t* s, int n, uint32_t key, uint32_t keyMask, bool backward) {
  for (int j = 0; j < n; ++j) {
    int i = backward ? n - 1 - j : j;
    const uint8_t* p = s + i * 3;
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    if ((v & keyMask) == key) continue;
    uint8_t* q = d + i * 3;
    q[0] = p[0], q[1] = p[1], q[2] = p[2];
  }
}

void fillRows(uint8_t* dst, int pitch, int bpp, int w, int h, uint32_t packed) {
  if (bpp == 4) {
    Vec v = splat32(packed);
    if (pitch == w * 4) {  // contiguous rows: one long run
      fillRow32(reinterpret_cast<uint32_t*>(dst), w * h, v, packed);
      return;
    }
    for (int y = 0; y < h; ++y, dst += pitch) fillRow32(reinterpret_cast<uint32_t*>(dst), w, v, packed);
  } else if (bpp == 2) {
    uint16_t x = static_cast<uint16_t>(packed);
    Vec v = splat16(x);
    if (pitch == w * 2) {
      fillRow16(reinterpret_cast<uint16_t*>(dst), w * h, v, x);
      return;
    }
    for (int y = 0; y < h; ++y, dst += pitch) fillRow16(reinterpret_cast<uint16_t*>(dst), w, v, x);
  } else if (bpp == 3) {
    alignas(16) uint8_t pattern[48];
    for (int i = 0; i < 48; i += 3) {
      pattern[i] = static_cast<uint8_t>(packed);
      pattern[i + 1] = static_cast<uint8_t>(packed >> 8);
      pattern[i + 2] = static_cast<uint8_t>(packed >> 16);
    }
    for (int y = 0; y < h; ++y, dst += pitch) fillRow24(dst, w, pattern);
  }
}

}  // namespace

void fillPixels(uint8_t* dst, int pitch, int bpp, int w, int h, uint32_t packed) {
  if (w <= 0 || h <= 0) return;
  fillRows(dst, pitch, bpp, w, h, packed);
}

void copyPixels(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int bpp, int w, int h) {
  if (w <= 0 || h <= 0) return;
  size_t rowBytes = static_cast<size_t>(w) * bpp;
  if (dst == src && dstPitch == srcPitch) return;
  if (overlapsForward(dst, src, dstPitch, srcPitch, static_cast<int>(rowBytes), h)) {
    // Bottom row first; memmove takes care of overlap inside a row.
    for (int y = h - 1; y >= 0; --y)
      std::memmove(dst + static_cast<ptrdiff_t>(y) * dstPitch, src + static_cast<ptrdiff_t>(y) * srcPitch,
                   rowBytes);
    return;
  }
  if (rowBytes <= kShortRowBytes && disjoint(dst, src, dstPitch, srcPitch, rowBytes, h)) {
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) copyShortRow(dst, src, rowBytes);
    return;
  }
  if (rowBytes * h >= kStreamBytes && (dst + static_cast<ptrdiff_t>(h) * dstPitch <= src ||
                                       src + static_cast<ptrdiff_t>(h) * srcPitch <= dst)) {
    if (dstPitch == srcPitch && static_cast<size_t>(dstPitch) == rowBytes) {
      copyBlock(dst, src, rowBytes * h);
      return;
    }
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) copyRowStream(dst, src, rowBytes);
    streamDone();
    return;
  }
  if (dstPitch == srcPitch && static_cast<size_t>(dstPitch) == rowBytes) {
    std::memmove(dst, src, rowBytes * h);
    return;
  }
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) std::memmove(dst, src, rowBytes);
}

void copyPixelsKeyed(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int bpp, int w, int h,
                     uint32_t key, uint32_t keyMask) {
  if (w <= 0 || h <= 0) return;
  key &= keyMask;
  bool backward = overlapsForward(dst, src, dstPitch, srcPitch, w * bpp, h);
#if defined(__i386__) || defined(__x86_64__)
  if (!backward && maskedStoresAvailable()) {
    if (bpp == 4) return copyKeyed32Masked(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
    if (bpp == 2) return copyKeyed16Masked(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
  }
  if (!backward && wideKeyedRowsAvailable()) {
    if (bpp == 4) return copyKeyed32Wide(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
    if (bpp == 2) return copyKeyed16Wide(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
  }
#endif
  for (int j = 0; j < h; ++j) {
    int y = backward ? h - 1 - j : j;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    // Within one row an overlapping copy to the right must run right to left.
    bool rowBackward = backward && d > s && d < s + w * bpp;
    if (bpp == 4) {
      if (rowBackward)
        keyedRowBackward(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), w, key,
                         keyMask);
      else
        keyedRowWide(reinterpret_cast<uint32_t*>(d), reinterpret_cast<const uint32_t*>(s), w, key, keyMask);
    } else if (bpp == 2) {
      if (rowBackward)
        keyedRowBackward(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s), w, key,
                         keyMask);
      else
        keyedRowWide(reinterpret_cast<uint16_t*>(d), reinterpret_cast<const uint16_t*>(s), w, key, keyMask);
    } else if (bpp == 3) {
      keyedRow24(d, s, w, key, keyMask, rowBackward);
    }
  }
}

namespace {

inline uint32_t widen565(uint32_t p) {
  const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  const uint32_t r8 = (r << 3) + ((r * 29) >> 7), b8 = (b << 3) + ((b * 29) >> 7);
  const uint32_t g8 = (g << 2) + (((g >> 3) * 3) >> 3);
  return 0xFF000000u | r8 << 16 | g8 << 8 | b8;
}

}  // namespace

void convert565ToXrgb32(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h) {
  if (w <= 0 || h <= 0) return;
#if defined(__SSE2__)
  const __m128i mask5 = _mm_set1_epi16(31), mask6 = _mm_set1_epi16(63), times29 = _mm_set1_epi16(29),
                times3 = _mm_set1_epi16(3), alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(src);
    uint32_t* d = reinterpret_cast<uint32_t*>(dst);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      const __m128i r = _mm_srli_epi16(p, 11), g = _mm_and_si128(_mm_srli_epi16(p, 5), mask6),
                    b = _mm_and_si128(p, mask5);
      const __m128i r8 = _mm_add_epi16(_mm_slli_epi16(r, 3), _mm_srli_epi16(_mm_mullo_epi16(r, times29), 7));
      const __m128i b8 = _mm_add_epi16(_mm_slli_epi16(b, 3), _mm_srli_epi16(_mm_mullo_epi16(b, times29), 7));
      const __m128i g8 = _mm_add_epi16(_mm_slli_epi16(g, 2),
                                       _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(g, 3), times3), 3));
      const __m128i low = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);  // green, blue
      const __m128i high = _mm_or_si128(alpha, r8);                 // X byte, red
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_unpacklo_epi16(low, high));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), _mm_unpackhi_epi16(low, high));
    }
    for (; x < w; ++x) d[x] = widen565(s[x]);
  }
#else
  // Elsewhere (arm64) the compiler vectorises the plain loop.
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(src);
    uint32_t* d = reinterpret_cast<uint32_t*>(dst);
    for (int x = 0; x < w; ++x) d[x] = widen565(s[x]);
  }
#endif
}
