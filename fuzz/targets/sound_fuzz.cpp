// LoadSound (a whole sample) and PlayMusic's streams: a sound file opened, checked and decoded.
//
// The first byte picks the file's extension (bits 0-2; a `.raw` name is read as raw data when nothing
// else recognises it) and whether the file is loaded whole as LoadSound does or streamed as PlayMusic
// does (bit 3): one way per input, because opening is the dear part (FLAC's decoder alone allocates
// buffers of the largest block a file declares) and each way is then reached twice as often.
#include <cstdlib>

#include "audio/decode/pcm_source.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static const char* const kNames[8] = {".wav", ".ogg", ".raw", ".mp3", ".flac", ".aiff", ".au", ""};
  if (size < 1) return 0;
  const std::string& path = file.write(kNames[data[0] & 7], data + 1, size - 1);
  if ((data[0] & 8) == 0) {
    PcmBuffer sample;
    if (decodeSampleFile(path, sample)) {
      if (sample.channels < 1 || sample.frames.empty() || sample.frames.size() % sample.channels != 0)
        std::abort();
    }
  } else if (std::unique_ptr<PcmSource> stream = openStreamFile(path)) {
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
