// A loaded sound: a sample held by the backend, with the playback defaults a program sets on it. New
// settings wait on the Sound until its next play, so they never change a play already running.
#pragma once
#include <cstdint>

#include "runtime/handle_registry.h"

class AudioDriver;
class SoundChannel;

class Sound : public Handled {
 public:
  Sound(AudioDriver& driver, uint32_t sample);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  void setLoop(bool loop);
  void setPitch(int32_t hertz);
  void setVolume(float volume);
  void setPan(float pan);
  void applyDefaults();
  SoundChannel* play();

  int32_t frequency() const { return frequency_; }
  int32_t volume() const { return volume_; }
  int32_t pan() const { return pan_; }

 private:
  AudioDriver& driver_;
  uint32_t sample_;
  bool defaultsApplied_ = true;
  int32_t frequency_, volume_, pan_, priority_;
};
