// Keyed copies with AVX-512 store masks. Each register of source pixels is compared with the key into a
// lane mask, and the masked store writes the other lanes only. The last, partial register of a row is
// loaded and stored under a lane mask as well, so nothing past the row is read or written.
#include "gfx/pixel_ops_avx512.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#define KR_MASKED_STORES __attribute__((target("avx2,avx512f,avx512vl,avx512bw")))

namespace {
bool supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
}
bool useMaskedStores = supported();
}  // namespace

bool maskedStoresAvailable() { return useMaskedStores; }

void allowMaskedStores(bool allowed) { useMaskedStores = allowed && supported(); }

KR_MASKED_STORES void copyKeyed32Masked(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w,
                                        int h, uint32_t key, uint32_t keyMask) {
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i m = _mm256_set1_epi32(static_cast<int>(keyMask));
  const int whole = w & ~7;
  const __mmask8 tailLanes = static_cast<__mmask8>((1u << (w & 7)) - 1);
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst);
    const uint32_t* s = reinterpret_cast<const uint32_t*>(src);
    int i = 0;
    for (; i < whole; i += 8) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      _mm256_mask_storeu_epi32(d + i, _mm256_cmpneq_epi32_mask(_mm256_and_si256(v, m), k), v);
    }
    if (tailLanes) {
      const __m256i v = _mm256_maskz_loadu_epi32(tailLanes, s + i);
      _mm256_mask_storeu_epi32(d + i, _mm256_mask_cmpneq_epi32_mask(tailLanes, _mm256_and_si256(v, m), k), v);
    }
  }
}

KR_MASKED_STORES void copyKeyed16Masked(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w,
                                        int h, uint32_t key, uint32_t keyMask) {
  const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
  const __m256i m = _mm256_set1_epi16(static_cast<short>(keyMask));
  const int whole = w & ~15;
  const __mmask16 tailLanes = static_cast<__mmask16>((1u << (w & 15)) - 1);
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    uint16_t* d = reinterpret_cast<uint16_t*>(dst);
    const uint16_t* s = reinterpret_cast<const uint16_t*>(src);
    int i = 0;
    for (; i < whole; i += 16) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      _mm256_mask_storeu_epi16(d + i, _mm256_cmpneq_epi16_mask(_mm256_and_si256(v, m), k), v);
    }
    if (tailLanes) {
      const __m256i v = _mm256_maskz_loadu_epi16(tailLanes, s + i);
      _mm256_mask_storeu_epi16(d + i, _mm256_mask_cmpneq_epi16_mask(tailLanes, _mm256_and_si256(v, m), k), v);
    }
  }
}
#else
// Other processors have no AVX-512: keyed copies take the 16-byte loops of pixel_ops.cpp.
bool maskedStoresAvailable() { return false; }
void allowMaskedStores(bool) {}
#endif
