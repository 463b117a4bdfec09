// Making and closing the audio driver. The driver plays through OpenAL Soft; where no output device
// opens, or KRANDLE_NULL_BACKENDS names "audio", it runs on the null backend (sounds load, channels play
// silently) and the debug log says why. The device itself opens at the first LoadSound or PlayMusic.
#include "audio/audio_driver.h"
#include "platform/backends.h"
#include "platform/platform_runtime.h"

AudioDriver* PlatformRuntime::openAudio() {
  if (audio) return nullptr;
  audio = makeAudioDriver(backendForcedNull("audio"), [](const char* text) {
    if (currentPlatform) currentPlatform->debugLog(text);
  });
  return audio;
}

void PlatformRuntime::closeAudio(AudioDriver* d) {
  if (!d || d != audio) return;
  delete d;
  audio = nullptr;
}
