// A movie decoded by FFmpeg on a thread of its own. The thread reads the file, decodes the sound at once
// onto the movie's sound timeline (keeping it about a second ahead of the clock) and converts pictures
// straight into spare canvases of the display's format with swscale, a few frames ahead. The program's
// thread only picks the frame due on the movie's clock and exchanges its pixels with the frame canvas.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/movie.h"
#include "movie/ffmpeg/ffmpeg_input.h"
#include "movie/movie_decoder.h"
#include "movie/movie_sound.h"

struct SwsContext;
struct SwrContext;

class FfmpegMovie : public MovieFrames {
 public:
  FfmpegMovie(MovieAudio audio) : audio_(audio) {}
  ~FfmpegMovie() override;

  // Opens the file and decodes its first picture; false when it is no movie that plays.
  bool open(const std::string& path, const PixelFormat& format);

  int width() const override { return width_; }
  int height() const override { return height_; }
  Due takeDueFrame(Canvas& frame) override;

 private:
  struct Ready {
    Canvas* canvas;
    double time;  // seconds on the movie's clock
  };
  enum class Step { kWorked, kIdle, kDone };

  // The decoding side (the thread, and open before the thread starts).
  void run();
  Step step();
  void readPacket();
  void decodeSound(const AVPacket* packet);
  void queueSound(const AVFrame* f);
  bool convertPicture(const AVFrame* f, Canvas& into);
  double pictureTime(const AVFrame* f);
  double clockSeconds() const;
  void startSoundWhenReady();  // on the program's thread

  MovieAudio audio_;
  FfmpegInput in_;
  int width_ = 0, height_ = 0;
  int targetFormat_ = -1;  // AVPixelFormat of the display's layout
  int64_t startNs_ = 0;

  // Shared between the two threads, under lock_.
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Canvas*> spare_;  // canvases free for the decoder
  std::deque<Ready> ready_;     // decoded, in time order
  bool picturesDone_ = false;   // the last picture has been decoded
  bool stop_ = false;

  // The decoding side's own.
  std::vector<std::unique_ptr<Canvas>> canvases_;  // every spare canvas ever made
  std::deque<AVPacket*> pictures_;                 // picture packets read ahead of decoding
  int64_t pictureBytes_ = 0;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVFrame* soundFrame_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  int swrRate_ = 0, swrFormat_ = -1, swrChannels_ = 0;
  std::vector<int16_t> soundScratch_;
  bool endOfFile_ = false, flushSent_ = false;
  bool haveOrigin_ = false;
  double origin_ = 0, lastTime_ = 0;
  std::shared_ptr<MovieSoundRing> sound_;

  // The program's side.
  double shownTime_ = 0;
  bool soundTried_ = false;
  uint32_t track_ = 0;

  std::thread thread_;
};
