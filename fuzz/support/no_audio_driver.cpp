// The movie target has no audio driver: a movie's sound is decoded onto its timeline and never played
// (the target gives the decoder a null driver, so these are never called; they only complete the link).
#include <cstdlib>

#include "audio/audio_driver.h"

uint32_t AudioDriver::openTrack(std::unique_ptr<PcmSource>) { std::abort(); }
void AudioDriver::closeTrack(uint32_t) { std::abort(); }
