// A movie's sound on the movie's own timeline. The decoding thread writes 16-bit stereo frames at
// 44 100 Hz where their timestamps put them; the audio thread reads them in order through a PcmSource.
// Both sides count frames from the movie's start, so the sound keeps its place against the pictures:
// a gap in the track reads as silence, and a piece that arrives after its time has been read is
// skipped instead of delaying everything after it. The ring holds a few seconds; a writer that runs
// further ahead than that (no reader, or the null output) overwrites what was never read. Neither side
// ever waits for the other.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/decode/pcm_source.h"

class MovieSoundRing {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int64_t kCapacity = int64_t{kRate} * 3;  // frames

  MovieSoundRing() : data_(static_cast<size_t>(kCapacity) * kChannels) {}

  // Writes `frames` frames that start at `at` on the timeline (frames since the start). A piece within
  // 40 ms of where the last one ended continues it seamlessly (timestamps jitter by that much).
  void write(int64_t at, const int16_t* pcm, int frames);
  // The end of what has been written, on the timeline.
  int64_t writtenUpTo();
  // Puts the reader at `frame` of the timeline: where the movie is when its sound starts playing.
  void startReaderAt(int64_t frame);
  // Whether the writer has finished.
  bool finished();
  // No more will be written: the reader ends once it has read everything.
  void finish();
  // Reads up to `frames` frames from the reader's place; silence where nothing was written. 0 only at
  // the end.
  int read(int16_t* out, int frames);

 private:
  void copyIn(int64_t at, const int16_t* pcm, int frames);  // with the lock held

  std::mutex lock_;
  std::vector<int16_t> data_;
  int64_t writeEnd_ = 0;  // timeline frame after the last one written
  int64_t readPos_ = 0;   // timeline frame the reader takes next
  bool finished_ = false;
};

// The reader side as the audio layer's PcmSource (it shares the ring with the decoding thread, so either
// may go first).
std::unique_ptr<PcmSource> makeMovieSoundSource(std::shared_ptr<MovieSoundRing> ring);
