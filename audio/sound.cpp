// Sounds and their pending playback defaults (see sound.h).
#include "audio/sound.h"

#include "audio/audio_driver.h"
#include "audio/audio_values.h"

Sound::Sound(AudioDriver& driver, uint32_t sample) : driver_(driver), sample_(sample) {
  SampleDefaults d = driver_.backend().sampleDefaults(sample_);
  frequency_ = d.frequency;
  volume_ = d.volume;
  pan_ = d.pan;
  priority_ = d.priority;
}

Sound::~Sound() { driver_.backend().freeSample(sample_); }

void Sound::setLoop(bool loop) {
  SampleDefaults d = driver_.backend().sampleDefaults(sample_);
  d.loop = loop;
  driver_.backend().setSampleDefaults(sample_, d);
}

void Sound::setPitch(int32_t hertz) {
  frequency_ = hertz;
  defaultsApplied_ = false;
}

void Sound::setVolume(float volume) {
  volume_ = volumeValue(volume);
  defaultsApplied_ = false;
}

void Sound::setPan(float pan) {
  pan_ = panValue(pan);
  defaultsApplied_ = false;
}

// A rate of 0 or less keeps the previous one (no sound plays at such a rate). Volume and pan are held
// to 0 … 255 and always taken: volume 0 mutes the sound, pan 0 puts it full left.
void Sound::applyDefaults() {
  if (defaultsApplied_) return;
  SampleDefaults d = driver_.backend().sampleDefaults(sample_);
  if (frequency_ > 0) d.frequency = frequency_;
  d.volume = clampTo(volume_, 0, 255);
  d.pan = clampTo(pan_, 0, 255);
  if (priority_ > 0) d.priority = priority_;
  driver_.backend().setSampleDefaults(sample_, d);
  defaultsApplied_ = true;
}

SoundChannel* Sound::play() {
  applyDefaults();
  return driver_.playSample(sample_);
}
