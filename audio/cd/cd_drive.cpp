// CD audio through libcdio (see cd_drive.h).
#include "audio/cd/cd_drive.h"

// cdio.h first: the other libcdio headers use its types without including it.
#include <cdio/cdio.h>
// clang-format off
#include <cdio/audio.h>
#include <cdio/mmc.h>
#include <cdio/track.h>
// clang-format on

CdDrive::~CdDrive() {
  {
    // quit_ is set under the lock so the watcher cannot miss it between its check and its wait.
    // The notify wakes it at once rather than after up to 500 ms, and the join happens before
    // cdio_ is closed.
    std::lock_guard<std::mutex> g(lock_);
    quit_ = true;
  }
  wake_.notify_one();
  if (watcher_.joinable()) watcher_.join();
  if (cdio_) {
    cdio_audio_stop(cdio_);
    cdio_destroy(cdio_);
  }
}

// The drive is looked for once; a failed open is never retried.
bool CdDrive::open() {
  if (!looked_) {
    looked_ = true;
    cdio_ = cdio_open(nullptr, DRIVER_DEVICE);
  }
  return cdio_ != nullptr;
}

// Plays the chosen track: to its end, or on to the end of the disc.
bool CdDrive::startTrack() {
  // A track outside first…last refuses the play. Ending at the next track's start stops after
  // track_; the lead-out plays to the disc's end. For example, track 3 of 10 played once runs from
  // track 3's start to track 4's start.
  track_t first = cdio_get_first_track_num(cdio_), last = cdio_get_last_track_num(cdio_);
  if (first == CDIO_INVALID_TRACK || track_ < first || track_ > last) return false;
  msf_t start, end;
  track_t endTrack = static_cast<track_t>(track_ + 1);
  if (mode_ == CdPlayMode::kContinuous || track_ == last)
    endTrack = static_cast<track_t>(CDIO_CDROM_LEADOUT_TRACK);
  if (!cdio_get_track_msf(cdio_, static_cast<track_t>(track_), &start) ||
      !cdio_get_track_msf(cdio_, endTrack, &end))
    return false;
  return cdio_audio_play_msf(cdio_, &start, &end) == DRIVER_OP_SUCCESS;
}

void CdDrive::play(int32_t track, CdPlayMode mode) {
  std::lock_guard<std::mutex> g(lock_);
  if (!open()) return;
  track_ = track;
  mode_ = mode;
  // Only a looped play that actually started sets looping_. The watcher thread starts once and
  // runs until destruction.
  looping_ = startTrack() && mode == CdPlayMode::kLooped;
  if (looping_ && !watcher_.joinable()) watcher_ = std::thread([this] { watchLoop(); });
}

void CdDrive::stop() {
  std::lock_guard<std::mutex> g(lock_);
  looping_ = false;
  if (cdio_) cdio_audio_stop(cdio_);
}

void CdDrive::setPaused(bool paused) {
  std::lock_guard<std::mutex> g(lock_);
  if (!cdio_) return;
  if (paused)
    cdio_audio_pause(cdio_);
  else
    cdio_audio_resume(cdio_);
}

void CdDrive::setVolume(int32_t volume) {
  std::lock_guard<std::mutex> g(lock_);
  if (!cdio_) return;
  // The clamped level goes to all four output ports alike.
  uint8_t v = static_cast<uint8_t>(volume < 0 ? 0 : (volume > 255 ? 255 : volume));
  cdio_audio_volume_t levels = {{v, v, v, v}};
  cdio_audio_set_volume(cdio_, &levels);
}

void CdDrive::watchLoop() {
  std::unique_lock<std::mutex> g(lock_);
  while (!quit_) {
    // The wait releases the lock. When the drive reports the play completed, the same track starts
    // again.
    wake_.wait_for(g, std::chrono::milliseconds(500));
    if (quit_ || !looping_ || !cdio_) continue;
    cdio_subchannel_t sub;
    if (cdio_audio_read_subchannel(cdio_, &sub) == DRIVER_OP_SUCCESS &&
        sub.audio_status == CDIO_MMC_READ_SUB_ST_COMPLETED)
      startTrack();
  }
}
