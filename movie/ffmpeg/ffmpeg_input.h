// Opening a movie file with FFmpeg, safely: only the local file itself is read (no other protocol, no
// container that names further files or turns a picture or a text into "video"), opening gives up
// after a few seconds, and no decoder may make frames larger than a movie may have.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct FfmpegInput {
  FfmpegInput() = default;
  ~FfmpegInput();
  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  // Opens the file and the decoders of its first video stream and (when there is one that decodes) its
  // first audio stream. False when the file is no movie that plays.
  bool open(const std::string& path);

  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;  // null: the movie plays without sound
  int videoIndex = -1;
  int audioIndex = -1;
  double videoTimeBase = 0, audioTimeBase = 0;  // seconds per timestamp unit
  double frameSeconds = 0.04;                   // nominal frame duration

  // FFmpeg's blocking calls give up once this is set (when the movie closes) or the deadline passes.
  std::atomic<bool> abort{false};
  int64_t deadlineNs = 0;  // 0: none
};

// The monotonic clock in nanoseconds.
int64_t movieClockNs();
