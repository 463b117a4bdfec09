// A bounded stretch of a song (a tracker module or a MIDI song, as PlayMusic plays them) rendered, then
// rewound and rendered again; aborts when a read gives an impossible count or writes past what it was
// asked for (a guard frame follows the buffer).
#pragma once
#include <cstdlib>

#include "audio/decode/pcm_source.h"

inline void renderSongBounded(PcmSource& song) {
  if (song.channels != 2 || song.rate != 44100) std::abort();
  static int16_t frames[2 * (1024 + 1)];
  constexpr int16_t kGuard = 0x5a5a;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      frames[2 * 1024] = frames[2 * 1024 + 1] = kGuard;
      const int n = song.read(frames, 1024);
      if (n < 0 || n > 1024 || frames[2 * 1024] != kGuard || frames[2 * 1024 + 1] != kGuard) std::abort();
      if (n == 0) break;
    }
    if (!song.rewind()) break;
  }
}
