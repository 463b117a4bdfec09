// Keyed copies on AVX2 registers. Each register of source pixels is compared with the key; registers of
// key pixels only are skipped, registers without any are stored whole, and mixed ones are blended with
// the destination (AVX2's masked store is slow on some processors, a blend is fast on all). The end of a
// row narrower than a register takes a 128-bit step, then single pixels, so nothing past the row is
// read or written.
#include "gfx/pixel_ops_avx2.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define KR_WIDE_ROWS __attribute__((target("avx2")))

namespace {
bool supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
bool useWideRows = supported();

// Lanes of 32-bit and 16-bit pixels.
struct Lanes32 {
  using T = uint32_t;
  static constexpr int kWide = 8, kNarrow = 4;
  KR_WIDE_ROWS static __m256i splat(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  KR_WIDE_ROWS static __m256i equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi32(a, b); }
  static __m128i splat128(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static __m128i equal128(__m128i a, __m128i b) { return _mm_cmpeq_epi32(a, b); }
};
struct Lanes16 {
  using T = uint16_t;
  static constexpr int kWide = 16, kNarrow = 8;
  KR_WIDE_ROWS static __m256i splat(uint32_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  KR_WIDE_ROWS static __m256i equal(__m256i a, __m256i b) { return _mm256_cmpeq_epi16(a, b); }
  static __m128i splat128(uint32_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static __m128i equal128(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
};

template <typename L>
KR_WIDE_ROWS void copyKeyedWide(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h,
                                uint32_t key, uint32_t keyMask) {
  using T = typename L::T;
  const __m256i k = L::splat(key), m = L::splat(keyMask);
  const __m128i k128 = L::splat128(key), m128 = L::splat128(keyMask);
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    T* d = reinterpret_cast<T*>(dst);
    const T* s = reinterpret_cast<const T*>(src);
    int i = 0;
    for (; i + L::kWide <= w; i += L::kWide) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      const __m256i skip = L::equal(_mm256_and_si256(v, m), k);
      const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(skip));
      if (bits == 0xFFFFFFFFu) continue;
      __m256i* out = reinterpret_cast<__m256i*>(d + i);
      if (bits == 0)
        _mm256_storeu_si256(out, v);
      else
        _mm256_storeu_si256(out, _mm256_blendv_epi8(v, _mm256_loadu_si256(out), skip));
    }
    if (i + L::kNarrow <= w) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i skip = L::equal128(_mm_and_si128(v, m128), k128);
      __m128i* out = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(out, _mm_blendv_epi8(v, _mm_loadu_si128(out), skip));
      i += L::kNarrow;
    }
    for (; i < w; ++i)
      if ((s[i] & keyMask) != key) d[i] = s[i];
  }
}
}  // namespace

bool wideKeyedRowsAvailable() { return useWideRows; }

void allowWideKeyedRows(bool allowed) { useWideRows = allowed && supported(); }

void copyKeyed32Wide(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h, uint32_t key,
                     uint32_t keyMask) {
  copyKeyedWide<Lanes32>(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
}

void copyKeyed16Wide(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h, uint32_t key,
                     uint32_t keyMask) {
  copyKeyedWide<Lanes16>(dst, dstPitch, src, srcPitch, w, h, key, keyMask);
}
#else
// Other processors have no AVX2: keyed copies take the 16-byte loops of pixel_ops.cpp.
bool wideKeyedRowsAvailable() { return false; }
void allowWideKeyedRows(bool) {}
#endif
