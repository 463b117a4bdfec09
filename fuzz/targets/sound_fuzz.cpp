// LoadSound (a whole sample) and PlayMusic's streams: a sound file opened, checked and decoded.
//
// The first byte picks the file's extension (a `.raw` name is read as raw data when nothing else
// recognises it); the rest is the file.
#include <cstdlib>

#include "audio/decode/pcm_source.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static const char* const kNames[8] = {".wav", ".ogg", ".raw", ".mp3", ".flac", ".aiff", ".au", ""};
  if (size < 1) return 0;
  const std::string& path = file.write(kNames[data[0] & 7], data + 1, size - 1);
  PcmBuffer sample;
  if (decodeSampleFile(path, sample)) {
    if (sample.channels < 1 || sample.frames.size() % sample.channels != 0) std::abort();
  }
  if (std::unique_ptr<PcmSource> stream = openStreamFile(path)) {
    int16_t frames[8 * 256];
    for (int i = 0; i < 16; ++i) {
      const int n = stream->read(frames, 256);
      if (n < 0 || n > 256) std::abort();
      if (n == 0) break;
    }
    stream->rewind();
    stream->read(frames, 256);
  }
  return 0;
}
