// The audio module: sound, music, channel and CD commands over the audio driver. Without a driver the
// commands that make handles give 0 and the others do nothing.
//
// Sound handles are checked in debug mode ("Sound does not exist"); outside it a handle that is not a
// live sound is ignored (0 from PlaySound). Channel handles are never an error: anything that is not a
// channel the driver handed out is ignored, and ChannelPlaying gives 0 for it.
#include "audio/audio_driver.h"
#include "core/strings.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/stream.h"

namespace {

AudioDriver* driver = nullptr;

// The live sound behind `handle`, or null (after the debug-mode error) when there is none.
Sound* soundArg(int32_t handle) {
  if (Sound* s = driver ? driver->findSound(handle) : nullptr) return s;
  if (debugMode) raiseError("Sound does not exist");
  return nullptr;
}

Channel* channelArg(int32_t handle) { return driver ? driver->findChannel(handle) : nullptr; }

int32_t loadSound(StringObject* filename) {
  std::string name(view(filename));
  releaseString(filename);
  return driver ? handleOf(driver->loadSound(name)) : 0;
}

void freeSound(int32_t sound) {
  if (driver) driver->freeSound(driver->findSound(sound));
}

void loopSound(int32_t sound) {
  if (Sound* s = soundArg(sound)) s->setLoop(true);
}

void soundPitch(int32_t sound, int32_t pitch) {
  if (Sound* s = soundArg(sound)) s->setPitch(pitch);
}

void soundVolume(int32_t sound, float volume) {
  if (Sound* s = soundArg(sound)) s->setVolume(volume);
}

void soundPan(int32_t sound, float pan) {
  if (Sound* s = soundArg(sound)) s->setPan(pan);
}

int32_t playSound(int32_t sound) {
  if (!sound) return 0;
  Sound* s = soundArg(sound);
  return s ? handleOf(s->play()) : 0;
}

int32_t playMusic(StringObject* midifile) {
  std::string name(view(midifile));
  releaseString(midifile);
  return driver ? handleOf(driver->playMusic(name)) : 0;
}

int32_t playCDTrack(int32_t track, int32_t mode) {
  return driver ? handleOf(driver->playCDTrack(track, mode)) : 0;
}

void stopChannel(int32_t channel) {
  if (Channel* c = channelArg(channel)) c->stop();
}

void pauseChannel(int32_t channel) {
  if (Channel* c = channelArg(channel)) c->setPaused(true);
}

void resumeChannel(int32_t channel) {
  if (Channel* c = channelArg(channel)) c->setPaused(false);
}

void channelPitch(int32_t channel, int32_t pitch) {
  if (Channel* c = channelArg(channel)) c->setPitch(pitch);
}

void channelVolume(int32_t channel, float volume) {
  if (Channel* c = channelArg(channel)) c->setVolume(volume);
}

void channelPan(int32_t channel, float pan) {
  if (Channel* c = channelArg(channel)) c->setPan(pan);
}

int32_t channelPlaying(int32_t channel) {
  Channel* c = channelArg(channel);
  return c && c->isPlaying() ? 1 : 0;
}

}  // namespace

void audio_register(RegisterFn fn) {
  KR_REG(fn, "%LoadSound$filename", loadSound);
  KR_REG(fn, "FreeSound%sound", freeSound);
  KR_REG(fn, "LoopSound%sound", loopSound);
  KR_REG(fn, "SoundPitch%sound%pitch", soundPitch);
  KR_REG(fn, "SoundVolume%sound#volume", soundVolume);
  KR_REG(fn, "SoundPan%sound#pan", soundPan);
  KR_REG(fn, "%PlaySound%sound", playSound);
  KR_REG(fn, "%PlayMusic$midifile", playMusic);
  KR_REG(fn, "%PlayCDTrack%track%mode=1", playCDTrack);
  KR_REG(fn, "StopChannel%channel", stopChannel);
  KR_REG(fn, "PauseChannel%channel", pauseChannel);
  KR_REG(fn, "ResumeChannel%channel", resumeChannel);
  KR_REG(fn, "ChannelPitch%channel%pitch", channelPitch);
  KR_REG(fn, "ChannelVolume%channel#volume", channelVolume);
  KR_REG(fn, "ChannelPan%channel#pan", channelPan);
  KR_REG(fn, "%ChannelPlaying%channel", channelPlaying);
}

bool audio_create() {
  driver = currentPlatform ? currentPlatform->openAudio() : nullptr;
  return true;
}

void audio_destroy() {
  if (driver && currentPlatform) currentPlatform->closeAudio(driver);
  driver = nullptr;
}
