// The conversions from command values (volume 0 … 1, pan −1 … +1) to the layer's 0 … 255 scales:
// computed in single precision and truncated toward zero. NaN counts as 0 and values beyond the
// integer range are held at its ends, so no conversion is undefined.
#pragma once
#include <cstdint>

inline int32_t truncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483520.0f) return -2147483520;
  return static_cast<int32_t>(v);
}

inline int32_t volumeValue(float v) { return truncToInt(v * 255.0f); }
inline int32_t panValue(float p) { return truncToInt((p + 1.0f) * 127.5f); }

inline int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }
