// Reading integers from file bytes and widening colour channels: what the BMP and TGA decoders share.
#pragma once
#include <cstdint>

inline uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One colour channel held under a bit mask. Fewer than 8 bits widen as v × 255 / max, rounded down
// (what FreeImage does for 5- and 6-bit channels, so 16-bit pictures stay as they were); more keep the
// top 8 bits.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0, bits = 0;

  // False for a mask whose bits are not contiguous.
  bool set(uint32_t m) {
    mask = m, shift = 0, bits = 0;
    if (!m) return true;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    return (uint64_t(1) << bits) - 1 == uint64_t(m >> shift);
  }
  // The 8-bit value of this channel in `pixel`; `absent` when the mask is empty.
  uint32_t value(uint32_t pixel, uint32_t absent = 0) const {
    if (!bits) return absent;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    return v * 255 / ((1u << bits) - 1);
  }
};

// Five bits per channel, blue lowest (BMP's 16-bit default, TGA's 15- and 16-bit pixels).
inline uint32_t argbFrom555(uint32_t v) {
  return 0xFF000000u | ((v >> 10) & 31) * 255 / 31 << 16 | ((v >> 5) & 31) * 255 / 31 << 8 |
         (v & 31) * 255 / 31;
}
