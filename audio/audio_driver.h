// The audio driver: the live sounds, every channel ever handed out (the CD channel first), the pool of
// sound channels, and the music channels kept per file name. At most one exists; the platform makes it
// for the audio module and destroys it at the end of the run.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "audio/audio_backend.h"
#include "audio/cd/cd_drive.h"
#include "audio/channel.h"
#include "audio/sound.h"

class AudioDriver {
 public:
  explicit AudioDriver(std::unique_ptr<AudioBackend> backend);
  ~AudioDriver();
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

  Sound* loadSound(std::string_view name);  // null when the file does not load whole
  void freeSound(Sound* sound);             // ignores anything but a live sound
  bool soundExists(const Sound* sound) const { return sounds_.count(const_cast<Sound*>(sound)) != 0; }
  SoundChannel* playSample(uint32_t sample);
  Channel* playMusic(std::string_view name);  // null when the file does not open
  Channel* playCDTrack(int32_t track, int32_t mode);

  // True for a channel this driver handed out: the commands take nothing else as a channel.
  bool isChannel(const Channel* c) const { return channelSet_.count(const_cast<Channel*>(c)) != 0; }
  AudioBackend& backend() { return *backend_; }

 private:
  void addChannel(Channel* c);

  std::unique_ptr<AudioBackend> backend_;
  CdDrive cdDrive_;
  CDChannel* cdChannel_;
  std::vector<Channel*> channels_;  // creation order; owned
  std::unordered_set<Channel*> channelSet_;
  std::vector<SoundChannel*> pool_;
  std::set<Sound*> sounds_;
  std::map<std::string, MusicCacheChannel*, std::less<>> musicCache_;
};

// Makes the driver on OpenAL Soft, or on the null backend when no output device opens (or when
// `forceNull` asks for it); `note` then says why sound is silent.
AudioDriver* makeAudioDriver(bool forceNull, std::string& note);
