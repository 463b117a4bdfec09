// A movie decoded by FFmpeg on a thread of its own (see ffmpeg_movie.h).
#include "movie/ffmpeg/ffmpeg_movie.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "audio/audio_driver.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kSpareCanvases = 3;        // pictures decoded ahead
constexpr size_t kMaxPacketsAhead = 64;  // picture packets read ahead while the sound is fetched
constexpr int64_t kMaxBytesAhead = int64_t{64} << 20;
constexpr double kSoundAhead = 1.0;      // seconds of sound kept decoded ahead of the clock
constexpr double kSoundStart = 0.5;      // seconds decoded before the sound starts playing
constexpr double kLongestPicture = 5.0;  // a longer gap between timestamps is taken as damage
constexpr int kOpenSteps = 20000;        // work spent looking for the first picture

// The FFmpeg layout of a display format; AV_PIX_FMT_NONE for a layout FFmpeg does not write.
AVPixelFormat targetFormat(const PixelFormat& f) {
  if (f.depth == 16 && f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F)
    return AV_PIX_FMT_RGB565LE;
  const bool rgb8 = f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF;
  if (f.depth == 24 && rgb8) return AV_PIX_FMT_BGR24;
  if (f.depth == 32 && rgb8) return f.alphaMask == 0xFF000000u ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR0;
  return AV_PIX_FMT_NONE;
}

}  // namespace

FfmpegMovie::~FfmpegMovie() {
  if (track_)
    if (AudioDriver* a = audio_()) a->closeTrack(track_);
  in_.abort = true;
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  for (AVPacket* p : pictures_) av_packet_free(&p);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  av_frame_free(&soundFrame_);
  sws_freeContext(sws_);
  swr_free(&swr_);
}

bool FfmpegMovie::open(const std::string& path, const PixelFormat& format) {
  targetFormat_ = targetFormat(format);
  if (targetFormat_ == AV_PIX_FMT_NONE || !in_.open(path)) return false;
  width_ = in_.video->width;
  height_ = in_.video->height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxMovieSide || height_ > kMaxMovieSide ||
      int64_t{width_} * height_ > kMaxMoviePixels)
    return false;
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  soundFrame_ = av_frame_alloc();
  if (!packet_ || !frame_ || !soundFrame_) return false;
  if (in_.audio) sound_ = std::make_shared<MovieSoundRing>();
  try {
    for (int i = 0; i < kSpareCanvases; ++i) {
      canvases_.push_back(std::make_unique<Canvas>(nullptr, width_, height_, format, 0));
      spare_.push_back(canvases_.back().get());
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The first picture is decoded now, so that a file whose pictures do not decode gives no movie.
  Step s = Step::kWorked;
  for (int n = 0; n < kOpenSteps && ready_.empty() && s != Step::kDone && !in_.abort; ++n) {
    s = step();
    if (in_.deadlineNs && movieClockNs() > in_.deadlineNs) break;
  }
  if (ready_.empty()) return false;
  in_.deadlineNs = 0;
  startNs_ = movieClockNs();
  startSoundWhenReady();
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

double FfmpegMovie::clockSeconds() const { return static_cast<double>(movieClockNs() - startNs_) * 1e-9; }

void FfmpegMovie::run() {
  std::unique_lock<std::mutex> g(lock_);
  while (!stop_) {
    g.unlock();
    Step s = step();
    g.lock();
    if (s == Step::kDone) {
      picturesDone_ = true;
      break;
    }
    if (s == Step::kIdle) wake_.wait_for(g, std::chrono::milliseconds(10));
  }
}

// One piece of work: a picture into a spare canvas when there is one, else more of the file while the
// sound needs it. kIdle when nothing is wanted now, kDone after the last picture.
FfmpegMovie::Step FfmpegMovie::step() {
  bool haveSpare;
  {
    std::lock_guard<std::mutex> g(lock_);
    haveSpare = !spare_.empty();
  }
  if (haveSpare) {
    int r = avcodec_receive_frame(in_.video, frame_);
    if (r == 0) {
      // Only this thread takes spares, so the one seen above is still there; the program's thread may
      // add more meanwhile, hence it is taken out of the list before it is written.
      Canvas* spare;
      {
        std::lock_guard<std::mutex> g(lock_);
        spare = spare_.back();
        spare_.pop_back();
      }
      const bool converted = convertPicture(frame_, *spare);
      const double t = pictureTime(frame_);
      av_frame_unref(frame_);
      std::lock_guard<std::mutex> g(lock_);
      if (converted)
        ready_.push_back(Ready{spare, t});
      else
        spare_.push_back(spare);
      return Step::kWorked;
    }
    if (r != AVERROR(EAGAIN) && (r == AVERROR_EOF || flushSent_)) return Step::kDone;
    if (!pictures_.empty()) {
      AVPacket* p = pictures_.front();
      pictures_.pop_front();
      pictureBytes_ -= p->size;
      avcodec_send_packet(in_.video, p);  // a damaged packet is skipped: the decoder conceals it
      av_packet_free(&p);
      return Step::kWorked;
    }
    if (endOfFile_) {
      if (flushSent_) return Step::kDone;
      avcodec_send_packet(in_.video, nullptr);
      flushSent_ = true;
      return Step::kWorked;
    }
    readPacket();
    return Step::kWorked;
  }
  if (sound_ && !endOfFile_ && pictures_.size() < kMaxPacketsAhead && pictureBytes_ < kMaxBytesAhead &&
      static_cast<double>(sound_->writtenUpTo()) / MovieSoundRing::kRate < clockSeconds() + kSoundAhead) {
    readPacket();
    return Step::kWorked;
  }
  return Step::kIdle;
}

void FfmpegMovie::readPacket() {
  if (av_read_frame(in_.format, packet_) < 0) {  // the end, or a file cut short: what was read plays
    endOfFile_ = true;
    if (sound_) {
      decodeSound(nullptr);
      sound_->finish();
    }
    return;
  }
  if (packet_->stream_index == in_.videoIndex) {
    AVPacket* p = av_packet_alloc();
    if (p) {
      av_packet_move_ref(p, packet_);
      pictureBytes_ += p->size;
      pictures_.push_back(p);
    }
  } else if (packet_->stream_index == in_.audioIndex && sound_) {
    decodeSound(packet_);
  }
  av_packet_unref(packet_);
}

void FfmpegMovie::decodeSound(const AVPacket* packet) {
  if (avcodec_send_packet(in_.audio, packet) < 0 && packet) return;
  while (avcodec_receive_frame(in_.audio, soundFrame_) == 0) {
    queueSound(soundFrame_);
    av_frame_unref(soundFrame_);
  }
}

// Converts a piece of the sound track to 16-bit stereo at 44 100 Hz and puts it on the timeline where
// its timestamp says.
void FfmpegMovie::queueSound(const AVFrame* f) {
  const int channels = f->ch_layout.nb_channels;
  if (f->nb_samples <= 0 || channels <= 0 || f->sample_rate <= 0) return;
  if (!swr_ || f->sample_rate != swrRate_ || f->format != swrFormat_ || channels != swrChannels_) {
    swr_free(&swr_);
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, channels);
    else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
      return;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, MovieSoundRing::kRate, &in,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (r < 0 || swr_init(swr_) < 0) {
      swr_free(&swr_);
      return;
    }
    swrRate_ = f->sample_rate, swrFormat_ = f->format, swrChannels_ = channels;
  }
  const int room = swr_get_out_samples(swr_, f->nb_samples);
  if (room <= 0) return;
  soundScratch_.resize(static_cast<size_t>(room) * MovieSoundRing::kChannels);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(soundScratch_.data())};
  const int n = swr_convert(swr_, out, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  if (n <= 0) return;
  int64_t at = sound_->writtenUpTo();
  if (f->best_effort_timestamp != AV_NOPTS_VALUE && haveOrigin_) {
    const double t = static_cast<double>(f->best_effort_timestamp) * in_.audioTimeBase - origin_;
    if (std::isfinite(t) && std::fabs(t) < 86400.0) at = std::llround(t * MovieSoundRing::kRate);
  }
  sound_->write(at, soundScratch_.data(), n);
}

bool FfmpegMovie::convertPicture(const AVFrame* f, Canvas& into) {
  if (f->width <= 0 || f->height <= 0) return false;
  sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_,
                              height_, static_cast<AVPixelFormat>(targetFormat_), SWS_BILINEAR, nullptr,
                              nullptr, nullptr);
  if (!sws_) return false;
  uint8_t* dst[4] = {into.pixels(), nullptr, nullptr, nullptr};
  int dstStride[4] = {into.rowBytes(), 0, 0, 0};
  return sws_scale(sws_, f->data, f->linesize, 0, f->height, dst, dstStride) > 0;
}

// The picture's time on the movie's clock: its timestamp from the first picture's, never going back,
// and a missing or wildly jumping timestamp taken as one frame after the last.
double FfmpegMovie::pictureTime(const AVFrame* f) {
  const int64_t ts = f->best_effort_timestamp;
  const double raw = ts == AV_NOPTS_VALUE ? NAN : static_cast<double>(ts) * in_.videoTimeBase;
  if (!haveOrigin_) {
    haveOrigin_ = true;
    origin_ = std::isfinite(raw) ? raw : 0.0;
    lastTime_ = 0;
    return 0;
  }
  double t = raw - origin_;
  if (!std::isfinite(t) || t > lastTime_ + kLongestPicture) t = lastTime_ + in_.frameSeconds;
  t = std::max(t, lastTime_);
  lastTime_ = t;
  return t;
}

void FfmpegMovie::startSoundWhenReady() {
  if (soundTried_ || !sound_) return;
  const double now = clockSeconds();
  if (!sound_->finished() &&
      static_cast<double>(sound_->writtenUpTo()) / MovieSoundRing::kRate < now + kSoundStart)
    return;
  soundTried_ = true;
  AudioDriver* a = audio_ ? audio_() : nullptr;
  if (!a) return;
  sound_->startReaderAt(std::llround(now * MovieSoundRing::kRate));
  track_ = a->openTrack(makeMovieSoundSource(sound_));
}

MovieFrames::Due FfmpegMovie::takeDueFrame(Canvas& frame) {
  startSoundWhenReady();
  const double now = clockSeconds();
  Due result = Due::kSame;
  {
    std::lock_guard<std::mutex> g(lock_);
    // The latest picture whose time has come; those before it are skipped.
    Canvas* due = nullptr;
    while (!ready_.empty() && ready_.front().time <= now) {
      if (due) spare_.push_back(due);
      due = ready_.front().canvas;
      shownTime_ = ready_.front().time;
      ready_.pop_front();
    }
    if (due) {
      frame.swapPixels(*due);  // the canvas takes the picture; its old pixels become a spare
      spare_.push_back(due);
      result = Due::kNew;
    } else if (ready_.empty() && picturesDone_ && now >= shownTime_ + in_.frameSeconds) {
      result = Due::kEnded;
    }
  }
  if (result == Due::kNew) wake_.notify_one();
  return result;
}
