// Streams and songs on OpenAL Soft: each player owns a source and a queue of buffers that the audio
// thread keeps filled from the player's decoder. The program's thread only flips a player's state and
// touches its source; it never decodes. Starting, stopping and pausing take the feeder's lock (they
// change what the audio thread does); volume, pitch, pan and the playing state do not.
#pragma once
#include <AL/al.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_backend.h"

class StreamFeeder;

class OpenALStreamPlayer : public StreamPlayer {
 public:
  OpenALStreamPlayer(StreamFeeder& feeder, std::unique_ptr<PcmSource> source, ALuint sourceId,
                     const ALuint (&buffers)[4]);
  ~OpenALStreamPlayer() override;
  void start() override;
  void stop() override;
  void setPaused(bool paused) override;
  void setFrequency(int32_t hertz) override;
  void setVolume(float gain) override;
  void setPan(int32_t pan) override;
  bool isPlaying() override;

  // On the audio thread, with the feeder's lock held: decodes into free buffers and keeps the source
  // playing.
  void service();

  static constexpr int kBuffers = 4;
  static constexpr int kFramesPerBuffer = 4096;  // about 93 ms at 44 100 Hz

 private:
  void halt();  // with the lock held

  enum State { kIdle, kPlaying };
  // Written under the feeder's lock, read without it: ChannelPlaying never waits for a decode.
  StreamFeeder& feeder_;
  std::unique_ptr<PcmSource> source_;
  ALuint sourceId_;
  ALuint buffers_[kBuffers];
  std::vector<ALuint> free_;
  std::vector<int16_t> scratch_;
  ALenum format_;
  std::atomic<State> state_{kIdle};
  bool paused_ = false;
  bool rewind_ = false;
  bool ended_ = false;  // the decoder gave its last frame
};

// The audio thread: wakes every few milliseconds, or at once when a player starts, and services every
// player. Ends with the backend.
class StreamFeeder {
 public:
  StreamFeeder();
  ~StreamFeeder();
  void add(OpenALStreamPlayer* p);
  void remove(OpenALStreamPlayer* p);
  void wake() { wake_.notify_one(); }
  std::mutex lock;

 private:
  void run();
  std::vector<OpenALStreamPlayer*> players_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::thread thread_;
};
