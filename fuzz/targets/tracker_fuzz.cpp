// PlayMusic's tracker modules: a module file (MOD, S3M, XM, IT and the other formats libxmp reads)
// opened as a song, a bounded stretch of it rendered, then rewound and rendered again.
#include <cstdlib>

#include "audio/decode/pcm_source.h"
#include "support/fuzz_file.h"
#include "support/render_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.write(".mod", data, size);
  std::unique_ptr<PcmSource> song = openModuleSong(path);
  if (song) renderSongBounded(*song);
  return 0;
}
