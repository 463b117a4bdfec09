// The sound tracks of movies: players that the movie layer feeds and the driver owns, so that a movie
// closed after the driver (the display outlives the audio module at the end of a run) only holds a
// number that names nothing any more.
#include <atomic>

#include "audio/audio_driver.h"

namespace {
std::atomic<uint32_t> lastTrack{0};
}

uint32_t AudioDriver::openTrack(std::unique_ptr<PcmSource> source) {
  if (!source) return 0;
  std::unique_ptr<StreamPlayer> player = backend().createPlayer(std::move(source));
  if (!player) return 0;
  player->start();
  uint32_t track = ++lastTrack;
  tracks_.emplace(track, std::move(player));
  return track;
}

void AudioDriver::closeTrack(uint32_t track) { tracks_.erase(track); }
