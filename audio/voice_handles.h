// Voice handles that name one play: the voice's slot in the low bits, a generation number above that
// changes with every play on the slot. A handle kept after its sound ended never matches the slot's
// next play, so it cannot stop or change someone else's sound.
#pragma once
#include <cstdint>

#include "audio/audio_backend.h"

class VoiceHandles {
 public:
  static constexpr int kSlotBits = 5;  // 32 voices
  static_assert(AudioBackend::kVoices == 1 << kSlotBits);

  // The handle for a new play on `slot`.
  int32_t next(int slot) {
    uint32_t g = (generation_[slot] + 1) & 0x03FFFFFFu;
    generation_[slot] = g ? g : 1;
    return static_cast<int32_t>(generation_[slot] << kSlotBits | static_cast<uint32_t>(slot));
  }
  // The slot that `handle` names while its play is the slot's latest, else -1.
  int slotOf(int32_t handle) const {
    if (handle < 0) return -1;
    int slot = handle & ((1 << kSlotBits) - 1);
    return generation_[slot] != 0 && static_cast<uint32_t>(handle) >> kSlotBits == generation_[slot] ? slot
                                                                                                     : -1;
  }

 private:
  uint32_t generation_[AudioBackend::kVoices] = {};
};

// The pan positions of the layer (0 left … 255 right) as an angle from straight ahead, in radians,
// positive to the right: −π/2 … +π/2.
inline float panAngle(int32_t pan) {
  if (pan < 0) pan = 0;
  if (pan > 255) pan = 255;
  return (static_cast<float>(pan) - 127.5f) / 127.5f * 1.5707964f;
}
