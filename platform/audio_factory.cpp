// Making and closing the audio driver. No audio backend exists yet, so no driver is made and the audio
// module runs without one (its commands then return 0). The audio backend plugs in here and in
// backends.cpp.
#include "platform/platform_runtime.h"

AudioDriver* PlatformRuntime::openAudio() { return nullptr; }
void PlatformRuntime::closeAudio(AudioDriver*) {}
