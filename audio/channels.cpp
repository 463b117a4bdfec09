// The four channel kinds (see channel.h).
#include "audio/audio_values.h"
#include "audio/cd/cd_drive.h"
#include "audio/channel.h"

// A stale or unbound voice (-1) passes through, and the backend ignores it.
void SoundChannel::stop() { backend_.stopVoice(voice_); }
void SoundChannel::setPaused(bool paused) { backend_.pauseVoice(voice_, paused); }
void SoundChannel::setPitch(int32_t hertz) { backend_.setVoiceFrequency(voice_, hertz); }
// For example, 0.5 gives 127; pan −1 gives 0, 0 gives 127 and +1 gives 255.
void SoundChannel::setVolume(float volume) {
  backend_.setVoiceVolume(voice_, clampTo(volumeValue(volume), 0, 255));
}
void SoundChannel::setPan(float pan) { backend_.setVoicePan(voice_, clampTo(panValue(pan), 0, 255)); }
// Checking voice_ first makes an unbound pool channel count as free.
bool SoundChannel::isPlaying() { return voice_ >= 0 && backend_.voicePlaying(voice_); }

// Once unbound, the setters do nothing and isPlaying is false until restart.
void StreamChannel::stop() {
  player_->stop();
  bound_ = false;
}
void StreamChannel::setPaused(bool paused) {
  if (bound_) player_->setPaused(paused);
}
void StreamChannel::setPitch(int32_t hertz) {
  if (bound_) player_->setFrequency(hertz);
}
void StreamChannel::setVolume(float volume) {
  // For example, 1.0 gives 255, which is a gain of 1.0.
  if (bound_) player_->setVolume(static_cast<float>(clampTo(volumeValue(volume), 0, 255)) / 255.0f);
}
void StreamChannel::setPan(float pan) {
  if (bound_) player_->setPan(clampTo(panValue(pan), 0, 255));
}
bool StreamChannel::isPlaying() { return bound_ && player_->isPlaying(); }
void StreamChannel::restart() {
  // Stopping first makes the stream begin again from its source's start.
  stop();
  player_->start();
  bound_ = true;
}

void MusicChannel::stop() { player_->stop(); }
void MusicChannel::setPaused(bool paused) { player_->setPaused(paused); }
// For example, 1.0 gives 255, which is a gain of 255/256.
void MusicChannel::setVolume(float volume) {
  volume_ = clampTo(volumeValue(volume), 0, 256);
  player_->setVolume(static_cast<float>(volume_) / 256.0f);
}
bool MusicChannel::isPlaying() { return player_->isPlaying(); }
void MusicChannel::restart() {
  player_->start();
  // The kept volume is set again because start resets the player.
  player_->setVolume(static_cast<float>(volume_) / 256.0f);
}

void CDChannel::stop() { drive_.stop(); }
void CDChannel::setPaused(bool paused) { drive_.setPaused(paused); }
void CDChannel::setVolume(float volume) { drive_.setVolume(clampTo(volumeValue(volume), 0, 255)); }
