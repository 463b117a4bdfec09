// The audio driver: the live sounds, every channel ever handed out (the CD channel first), the pool of
// sound channels, and the music channels kept per file name. At most one exists; the platform makes it
// for the audio module and destroys it at the end of the run.
//
// The output device opens when the program first loads a sound or plays music, not when the driver is
// made: opening one costs a noticeable part of a second on slow machines, and most short runs (tools,
// tests) never play a sound.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_backend.h"
#include "audio/cd/cd_drive.h"
#include "audio/channel.h"
#include "audio/sound.h"
#include "runtime/handle_registry.h"

// Where the driver says why it runs silently (the platform's debug log).
using AudioNote = void (*)(const char* text);

class AudioDriver {
 public:
  AudioDriver(bool forceNull, AudioNote note);
  ~AudioDriver();
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

  Sound* loadSound(std::string_view name);  // null when the file does not load whole
  void freeSound(Sound* sound);             // ignores anything but a live sound (null too)
  Sound* findSound(int32_t handle) const { return sounds_.find(handle); }  // null for no live sound
  SoundChannel* playSample(uint32_t sample);
  Channel* playMusic(std::string_view name);  // null when the file does not open
  Channel* playCDTrack(int32_t track, int32_t mode);

  // The channel a handle names: one this driver handed out. Null for anything else: the commands take
  // nothing else as a channel.
  Channel* findChannel(int32_t handle) const { return channelIds_.find(handle); }
  // OpenAL Soft on the default device, or the null backend when none opens (or `forceNull` asked).
  AudioBackend& backend();

  // Sound tracks of movies (audio/movie_tracks.cpp): `source` starts playing at once on a player of its
  // own and plays until closeTrack or the end of the driver. Returns the track's number (never reused
  // in the process, so a number kept past the driver's end names nothing), 0 when it cannot play.
  uint32_t openTrack(std::unique_ptr<PcmSource> source);
  void closeTrack(uint32_t track);  // ignores a number it does not know

 private:
  void addChannel(Channel* c);

  bool forceNull_;
  AudioNote note_;
  std::unique_ptr<AudioBackend> backend_;  // null until first needed
  CdDrive cdDrive_;
  CDChannel* cdChannel_;
  std::vector<Channel*> channels_;  // creation order; owned
  HandleRegistry<Channel> channelIds_;
  std::vector<SoundChannel*> pool_;
  HandleRegistry<Sound> sounds_;
  std::map<std::string, MusicCacheChannel*, std::less<>> musicCache_;
  std::map<uint32_t, std::unique_ptr<StreamPlayer>> tracks_;  // declared last: gone before the backend
};

// Makes the driver: on OpenAL Soft, or on the null backend when no output device opens (or when
// `forceNull` asks for it); `note` then hears why sound is silent.
AudioDriver* makeAudioDriver(bool forceNull, AudioNote note);
