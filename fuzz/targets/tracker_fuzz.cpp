// PlayMusic's tracker modules: a module file (MOD, S3M, XM, IT and the other formats libxmp reads)
// opened as a song, a bounded stretch of it rendered, then rewound and rendered again.
#include <cstdlib>

#include "audio/decode/pcm_source.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.write(".mod", data, size);
  std::unique_ptr<PcmSource> song = openModuleSong(path);
  if (!song) return 0;
  if (song->channels != 2 || song->rate != 44100) std::abort();
  // A guard frame past the buffer shows a read that writes more than it was asked for.
  static int16_t frames[2 * (1024 + 1)];
  constexpr int16_t kGuard = 0x5a5a;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      frames[2 * 1024] = frames[2 * 1024 + 1] = kGuard;
      const int n = song->read(frames, 1024);
      if (n < 0 || n > 1024 || frames[2 * 1024] != kGuard || frames[2 * 1024 + 1] != kGuard) std::abort();
      if (n == 0) break;
    }
    if (!song->rewind()) break;
  }
  return 0;
}
