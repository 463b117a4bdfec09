// A movie's sound on its timeline (see movie_sound.h).
#include "movie/movie_sound.h"

#include <algorithm>
#include <cstring>

void MovieSoundRing::copyIn(int64_t at, const int16_t* pcm, int frames) {
  for (int done = 0; done < frames;) {
    const int64_t slot = (at + done) % kCapacity;
    const int n = static_cast<int>(std::min<int64_t>(frames - done, kCapacity - slot));
    std::memcpy(&data_[static_cast<size_t>(slot) * kChannels], pcm + static_cast<size_t>(done) * kChannels,
                static_cast<size_t>(n) * kChannels * sizeof(int16_t));
    done += n;
  }
}

void MovieSoundRing::write(int64_t at, const int16_t* pcm, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> g(lock_);
  constexpr int64_t kSlack = kRate / 25;  // 40 ms
  if (at < 0 || (at > writeEnd_ - kSlack && at < writeEnd_ + kSlack)) at = std::max<int64_t>(writeEnd_, 0);
  if (at < writeEnd_) {  // overlaps what was written: keep the earlier piece
    const int64_t skip = writeEnd_ - at;
    if (skip >= frames) return;
    pcm += skip * kChannels;
    frames -= static_cast<int>(skip);
    at = writeEnd_;
  }
  // A gap becomes silence, at most a ring's worth (older silence would be overwritten anyway).
  for (int64_t from = std::max(writeEnd_, at - kCapacity); from < at;) {
    const int64_t slot = from % kCapacity;
    const int64_t n = std::min(at - from, kCapacity - slot);
    std::memset(&data_[static_cast<size_t>(slot) * kChannels], 0, static_cast<size_t>(n) * kChannels * 2);
    from += n;
  }
  if (frames > kCapacity) {  // only the last ring's worth can be kept
    pcm += (frames - kCapacity) * kChannels;
    at += frames - kCapacity;
    frames = static_cast<int>(kCapacity);
  }
  copyIn(at, pcm, frames);
  writeEnd_ = at + frames;
}

int64_t MovieSoundRing::writtenUpTo() {
  std::lock_guard<std::mutex> g(lock_);
  return writeEnd_;
}

void MovieSoundRing::startReaderAt(int64_t frame) {
  std::lock_guard<std::mutex> g(lock_);
  readPos_ = std::max<int64_t>(frame, 0);
}

bool MovieSoundRing::finished() {
  std::lock_guard<std::mutex> g(lock_);
  return finished_;
}

void MovieSoundRing::finish() {
  std::lock_guard<std::mutex> g(lock_);
  finished_ = true;
}

int MovieSoundRing::read(int16_t* out, int frames) {
  std::lock_guard<std::mutex> g(lock_);
  if (finished_ && readPos_ >= writeEnd_) return 0;
  // What the writer has lapped is gone: go on from the oldest frame still held.
  readPos_ = std::max(readPos_, writeEnd_ - kCapacity);
  int have = static_cast<int>(std::clamp<int64_t>(writeEnd_ - readPos_, 0, frames));
  for (int done = 0; done < have;) {
    const int64_t slot = (readPos_ + done) % kCapacity;
    const int n = static_cast<int>(std::min<int64_t>(have - done, kCapacity - slot));
    std::memcpy(out + static_cast<size_t>(done) * kChannels, &data_[static_cast<size_t>(slot) * kChannels],
                static_cast<size_t>(n) * kChannels * sizeof(int16_t));
    done += n;
  }
  // Not decoded yet: silence in its place keeps the timeline (the late piece is skipped when it comes).
  // At the end only what is left is read.
  int given = finished_ ? have : frames;
  std::memset(out + static_cast<size_t>(have) * kChannels, 0,
              static_cast<size_t>(given - have) * kChannels * sizeof(int16_t));
  readPos_ += given;
  return given;
}

namespace {

class MovieSoundSource : public PcmSource {
 public:
  explicit MovieSoundSource(std::shared_ptr<MovieSoundRing> ring) : ring_(std::move(ring)) {
    channels = MovieSoundRing::kChannels;
    rate = MovieSoundRing::kRate;
  }
  int read(int16_t* out, int frames) override { return ring_->read(out, frames); }
  // The player rewinds once when it starts; a movie's sound only ever plays from where it is.
  bool rewind() override { return true; }

 private:
  std::shared_ptr<MovieSoundRing> ring_;
};

}  // namespace

std::unique_ptr<PcmSource> makeMovieSoundSource(std::shared_ptr<MovieSoundRing> ring) {
  return std::make_unique<MovieSoundSource>(std::move(ring));
}
