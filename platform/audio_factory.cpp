// Making and closing the audio driver. The driver plays through OpenAL Soft; where no output device
// opens it runs on the null backend (sounds load, channels play silently) and the debug log says why.
#include "audio/audio_driver.h"
#include "platform/platform_runtime.h"

AudioDriver* PlatformRuntime::openAudio() {
  if (audio) return nullptr;
  audio = makeAudioDriver(false, [](const char* text) {
    if (currentPlatform) currentPlatform->debugLog(text);
  });
  return audio;
}

void PlatformRuntime::closeAudio(AudioDriver* d) {
  if (!d || d != audio) return;
  delete d;
  audio = nullptr;
}
