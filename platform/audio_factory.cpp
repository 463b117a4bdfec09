// Making and closing the audio driver. There is no audio layer yet: no driver is made, and the audio
// module runs without one (its commands then return 0).
#include "platform/platform_runtime.h"

AudioDriver* PlatformRuntime::openAudio() { return nullptr; }
void PlatformRuntime::closeAudio(AudioDriver*) {}
