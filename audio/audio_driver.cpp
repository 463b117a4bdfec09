// The audio driver (see audio_driver.h).
#include "audio/audio_driver.h"

#include "files/path_resolve.h"

namespace {

// Names that PlayMusic streams; anything else is a song. A case-sensitive search anywhere in the name,
// so "tune.MP3" is a song and "a.wav.mid" a stream.
bool isStreamName(std::string_view name) {
  static const char* const kinds[] = {".raw", ".wav", ".mp2", ".mp3", ".ogg", ".wma", ".asf"};
  for (const char* k : kinds)
    if (name.find(k) != std::string_view::npos) return true;
  return false;
}

// A name opens a file only when it has one: not empty, and without a NUL byte that would cut it short
// at the system's file functions.
bool nameUsable(std::string_view name) { return !name.empty() && name.find('\0') == std::string_view::npos; }

}  // namespace

// The CD channel is registered first, so it leads the creation order. No backend is made here, so
// the output device stays closed until backend() is first called.
AudioDriver::AudioDriver(bool forceNull, AudioNote note) : forceNull_(forceNull), note_(note) {
  cdChannel_ = new CDChannel(cdDrive_);
  addChannel(cdChannel_);
}

AudioDriver::~AudioDriver() {
  // Channels are deleted newest first, so the CD channel goes last. The pool and the music cache
  // only point into channels_, so they are just emptied. After this body, tracks_ is destroyed
  // before backend_ because of their declaration order.
  for (auto it = channels_.rbegin(); it != channels_.rend(); ++it) delete *it;
  sounds_.clear([](Sound* s) { delete s; });
  channels_.clear();
  pool_.clear();
  musicCache_.clear();
}

// channels_ owns the channel; the registry is what findChannel searches.
void AudioDriver::addChannel(Channel* c) {
  channels_.push_back(c);
  channelIds_.add(c);
}

Sound* AudioDriver::loadSound(std::string_view name) {
  // A rejected name returns before backend(), so it never opens the device.
  if (!nameUsable(name)) return nullptr;
  const std::string path = resolvePath(name);
  uint32_t sample = 0;
  std::unique_ptr<SampleReader> reader;
  // When no reader opens, the file falls back to a full decode. When a reader opens but its
  // createSample gives 0, the function returns null with no fallback.
  if (backend().decodesInPlace() && (reader = openSampleReader(path))) {
    sample = backend().createSample(*reader);
  } else {
    PcmBuffer pcm;
    if (!decodeSampleFile(path, pcm)) return nullptr;
    sample = backend().createSample(std::move(pcm));
  }
  if (!sample) return nullptr;
  Sound* s = new Sound(*this, sample);
  // If registering throws bad_alloc, the new Sound is deleted before the exception passes on.
  try {
    sounds_.add(s);
  } catch (const std::bad_alloc&) {
    delete s;
    throw;
  }
  return s;
}

void AudioDriver::freeSound(Sound* sound) {
  // Only a pointer the registry held is deleted; null, stale or unknown pointers are ignored.
  if (sounds_.remove(sound)) delete sound;
}

SoundChannel* AudioDriver::playSample(uint32_t sample) {
  // The voice is taken first, so a failed play adds no channel. A pool channel whose play has
  // ended is reused: with three channels where the second has finished, the second is rebound.
  // Otherwise the pool grows by one registered channel.
  int32_t voice = backend().playSample(sample);
  if (voice < 0) return nullptr;
  SoundChannel* chosen = nullptr;
  for (SoundChannel* c : pool_)
    if (!c->isPlaying()) {
      chosen = c;
      break;
    }
  if (!chosen) {
    chosen = new SoundChannel(backend());
    pool_.push_back(chosen);
    addChannel(chosen);
  }
  chosen->bind(voice);
  return chosen;
}

Channel* AudioDriver::playMusic(std::string_view name) {
  // The key is the name as given, not the resolved path, so two spellings of one file get two
  // channels.
  if (auto it = musicCache_.find(name); it != musicCache_.end()) {
    it->second->restart();
    return it->second;
  }
  if (!nameUsable(name)) return nullptr;
  std::string path = resolvePath(name);
  MusicCacheChannel* c;
  // The kind comes from the name alone. When no player is made, nothing is cached, so a later call
  // tries the file again.
  if (isStreamName(name)) {
    auto player = backend().createPlayer(openStreamFile(path));
    if (!player) return nullptr;
    c = new StreamChannel(std::move(player));
  } else {
    auto player = backend().createPlayer(openSongFile(path));
    if (!player) return nullptr;
    c = new MusicChannel(std::move(player));
  }
  c->restart();
  addChannel(c);
  musicCache_.emplace(std::string(name), c);
  return c;
}

Channel* AudioDriver::playCDTrack(int32_t track, int32_t mode) {
  // Mode 2 loops, 3 plays on to the disc's end, and any other value plays once. The same channel
  // returns even without a drive.
  cdChannel_->stop();
  cdDrive_.play(track,
                mode == 2 ? CdPlayMode::kLooped : (mode == 3 ? CdPlayMode::kContinuous : CdPlayMode::kOnce));
  return cdChannel_;
}

AudioBackend& AudioDriver::backend() {
  // The choice is kept for the driver's life. The note is sent only when OpenAL was tried and
  // failed.
  if (backend_) return *backend_;
  if (!forceNull_) {
    std::string whyNot;
    backend_ = makeOpenALBackend(whyNot);
    if (!backend_ && note_) note_(("Audio: " + whyNot + "; sounds play silently").c_str());
  }
  if (!backend_) backend_ = makeNullBackend();
  return *backend_;
}

AudioDriver* makeAudioDriver(bool forceNull, AudioNote note) { return new AudioDriver(forceNull, note); }
