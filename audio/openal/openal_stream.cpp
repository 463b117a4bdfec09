// Streamed players and the audio thread that feeds them (see openal_stream.h).
#include "audio/openal/openal_stream.h"

#include <cmath>

#include "audio/voice_handles.h"

// Registers with the feeder only after every field is set, so the audio thread never services a
// half-built player. At first all four buffers are free, and scratch holds one buffer's worth of
// frames.
OpenALStreamPlayer::OpenALStreamPlayer(StreamFeeder& feeder, std::unique_ptr<PcmSource> source,
                                       ALuint sourceId, const ALuint (&buffers)[4])
    : feeder_(feeder), source_(std::move(source)), sourceId_(sourceId) {
  for (int i = 0; i < kBuffers; ++i) buffers_[i] = buffers[i];
  free_.assign(buffers_, buffers_ + kBuffers);
  scratch_.resize(static_cast<size_t>(kFramesPerBuffer) * source_->channels);
  format_ = source_->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  feeder_.add(this);
}

OpenALStreamPlayer::~OpenALStreamPlayer() {
  feeder_.remove(this);  // the audio thread no longer sees this player
  // The buffers are detached from the source before deletion, because OpenAL refuses to delete a
  // buffer that is still queued.
  alSourceStop(sourceId_);
  alSourcei(sourceId_, AL_BUFFER, 0);
  alDeleteSources(1, &sourceId_);
  alDeleteBuffers(kBuffers, buffers_);
}

void OpenALStreamPlayer::halt() {
  alSourceStop(sourceId_);
  alSourcei(sourceId_, AL_BUFFER, 0);  // unqueues every buffer
  // Once the source lets go of its buffers, all four are free again.
  free_.assign(buffers_, buffers_ + kBuffers);
  state_ = kIdle;
}

void OpenALStreamPlayer::start() {
  {
    std::lock_guard<std::mutex> g(feeder_.lock);
    halt();
    // A new play starts with the channel's default settings.
    alSourcef(sourceId_, AL_PITCH, 1.0f);
    alSourcef(sourceId_, AL_GAIN, 1.0f);
    alSource3f(sourceId_, AL_POSITION, 0.0f, 0.0f, -1.0f);
    state_ = kPlaying;
    paused_ = false;
    // The decoder is rewound by service on the audio thread rather than here. The wake comes after
    // the lock is released, so filling starts at once instead of after up to 15 ms.
    rewind_ = true;
    ended_ = false;
  }
  feeder_.wake();
}

void OpenALStreamPlayer::stop() {
  std::lock_guard<std::mutex> g(feeder_.lock);
  halt();
}

void OpenALStreamPlayer::setPaused(bool paused) {
  std::lock_guard<std::mutex> g(feeder_.lock);
  if (state_ == kIdle) return;
  paused_ = paused;
  ALint queued = 0;
  alGetSourcei(sourceId_, AL_BUFFERS_QUEUED, &queued);
  // Playing a source with an empty queue would stop it at once. When the queue is empty, service
  // starts the source as soon as it queues a buffer.
  if (paused)
    alSourcePause(sourceId_);
  else if (queued > 0)
    alSourcePlay(sourceId_);
}

void OpenALStreamPlayer::setFrequency(int32_t hertz) {
  // Pitch is a ratio to the decoder's rate: 22050 Hz on a 44100 Hz source gives 0.5.
  if (hertz > 0)
    alSourcef(sourceId_, AL_PITCH, static_cast<float>(hertz) / static_cast<float>(source_->rate));
}

void OpenALStreamPlayer::setVolume(float gain) { alSourcef(sourceId_, AL_GAIN, gain); }

void OpenALStreamPlayer::setPan(int32_t pan) {
  float a = panAngle(pan);
  // Pan 0 puts the source at (−1, 0, 0), full left, and 255 at (1, 0, 0). The centre, 127.5, gives
  // (0, 0, −1), the same position start sets.
  alSource3f(sourceId_, AL_POSITION, std::sin(a), 0.0f, -std::cos(a));
}

bool OpenALStreamPlayer::isPlaying() { return state_ != kIdle; }

void OpenALStreamPlayer::service() {
  if (state_ == kIdle) return;
  if (rewind_) {
    rewind_ = false;
    // If the rewind fails, the player goes idle.
    if (!source_->rewind()) {
      halt();
      return;
    }
  }
  ALint processed = 0;
  alGetSourcei(sourceId_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b;
    alSourceUnqueueBuffers(sourceId_, 1, &b);
    free_.push_back(b);
  }
  ALint state = 0;
  while (!ended_ && !free_.empty()) {
    int n = source_->read(scratch_.data(), kFramesPerBuffer);
    if (n <= 0) {
      ended_ = true;
      break;
    }
    ALuint b = free_.back();
    free_.pop_back();
    // Size in bytes is frames × channels × 2: 4096 stereo frames give 16384 bytes.
    alBufferData(b, format_, scratch_.data(), n * source_->channels * 2, source_->rate);
    alSourceQueueBuffers(sourceId_, 1, &b);
    // Starts the stream as soon as its first buffer is there, or picks it up again after the queue
    // ran dry; the other buffers are filled while it plays.
    alGetSourcei(sourceId_, AL_SOURCE_STATE, &state);
    if (!paused_ && state != AL_PLAYING) alSourcePlay(sourceId_);
  }
  ALint queued = 0;
  alGetSourcei(sourceId_, AL_BUFFERS_QUEUED, &queued);
  // The player halts only when the decoder is done and the source has played every queued buffer.
  if (queued == 0 && ended_) halt();  // played to the end
}

// thread_ is declared last, so the fields that run reads are built before the thread starts.
StreamFeeder::StreamFeeder() : thread_([this] { run(); }) {}

StreamFeeder::~StreamFeeder() {
  {
    std::lock_guard<std::mutex> g(lock);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StreamFeeder::add(OpenALStreamPlayer* p) {
  std::lock_guard<std::mutex> g(lock);
  players_.push_back(p);
}

void StreamFeeder::remove(OpenALStreamPlayer* p) {
  std::lock_guard<std::mutex> g(lock);
  std::erase(players_, p);
}

void StreamFeeder::run() {
  std::unique_lock<std::mutex> g(lock);
  while (!quit_) {
    for (OpenALStreamPlayer* p : players_) p->service();
    // wait_for releases the lock while it waits, which lets start, stop, add and remove in between
    // passes.
    wake_.wait_for(g, std::chrono::milliseconds(15));
  }
}
