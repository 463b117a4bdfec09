// What a play command returns: a channel that can be stopped, paused, given a new pitch, volume or pan,
// and asked whether it still plays. Four kinds: one playing sample, a streamed file, a song, and the
// CD. Channels live until the driver ends, so a handle the program holds never dangles.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/audio_backend.h"
#include "runtime/handle_registry.h"

class CdDrive;

class Channel : public Handled {
 public:
  virtual ~Channel() = default;
  virtual void stop() = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void setPitch(int32_t hertz) = 0;
  virtual void setVolume(float volume) = 0;
  virtual void setPan(float pan) = 0;
  virtual bool isPlaying() = 0;
};

// A channel that PlayMusic keeps per file name and starts again from the beginning.
class MusicCacheChannel : public Channel {
 public:
  virtual void restart() = 0;
};

// One playing sample, on a backend voice. Pooled: rebound to a new voice once its play has ended.
class SoundChannel : public Channel {
 public:
  explicit SoundChannel(AudioBackend& backend) : backend_(backend) {}
  void bind(int32_t voice) { voice_ = voice; }
  void stop() override;
  void setPaused(bool paused) override;
  void setPitch(int32_t hertz) override;
  void setVolume(float volume) override;
  void setPan(float pan) override;
  bool isPlaying() override;

 private:
  AudioBackend& backend_;
  int32_t voice_ = -1;
};

// A file streamed from disk. Restarting plays it from the start with fresh channel settings.
class StreamChannel : public MusicCacheChannel {
 public:
  explicit StreamChannel(std::unique_ptr<StreamPlayer> player) : player_(std::move(player)) {}
  void stop() override;
  void setPaused(bool paused) override;
  void setPitch(int32_t hertz) override;
  void setVolume(float volume) override;
  void setPan(float pan) override;
  bool isPlaying() override;
  void restart() override;

 private:
  std::unique_ptr<StreamPlayer> player_;
  bool bound_ = false;  // false after stop: the stream has no channel until it is restarted
};

// A song (tracker module or MIDI). Pitch and pan do not apply; its volume survives a restart.
class MusicChannel : public MusicCacheChannel {
 public:
  explicit MusicChannel(std::unique_ptr<StreamPlayer> player) : player_(std::move(player)) {}
  void stop() override;
  void setPaused(bool paused) override;
  void setPitch(int32_t) override {}
  void setVolume(float volume) override;
  void setPan(float) override {}
  bool isPlaying() override;
  void restart() override;

 private:
  std::unique_ptr<StreamPlayer> player_;
  int32_t volume_ = 256;  // 0 … 256
};

// The CD player of the first drive. It always reports playing.
class CDChannel : public Channel {
 public:
  explicit CDChannel(CdDrive& drive) : drive_(drive) {}
  void stop() override;
  void setPaused(bool paused) override;
  void setPitch(int32_t) override {}
  void setVolume(float volume) override;
  void setPan(float) override {}
  bool isPlaying() override { return true; }

 private:
  CdDrive& drive_;
};
