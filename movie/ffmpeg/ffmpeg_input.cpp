// Opening a movie file with FFmpeg (see ffmpeg_input.h).
#include "movie/ffmpeg/ffmpeg_input.h"

#include <ctime>
#include <vector>

#include "movie/movie_decoder.h"

namespace {

// Containers that hold movies. Left out on purpose: picture and text readers (a PNG or a text file is
// no movie), playlists and concatenations (they open other files), devices and generators.
constexpr const char* kContainers =
    "avi,mov,matroska,webm,ogg,mpeg,mpegts,mpegvideo,m4v,h264,hevc,flv,asf,ivf,nut,dv,rm";

// How long opening a file may take before it counts as broken.
constexpr int64_t kOpenLimitNs = int64_t{10} * 1000000000;

int interruptCheck(void* opaque) {
  auto* in = static_cast<FfmpegInput*>(opaque);
  if (in->abort.load(std::memory_order_relaxed)) return 1;
  return in->deadlineNs && movieClockNs() > in->deadlineNs ? 1 : 0;
}

double seconds(AVRational r) { return r.num > 0 && r.den > 0 ? static_cast<double>(r.num) / r.den : 0.0; }

AVCodecContext* openDecoder(const AVStream* stream, bool picture) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  if (avcodec_parameters_to_context(c, stream->codecpar) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  c->pkt_timebase = stream->time_base;
  c->thread_count = 1;  // the movie's own thread decodes; one more per movie is enough
  if (picture) c->max_pixels = kMaxMoviePixels;  // the decoder refuses larger frames before allocating
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

bool plausibleSize(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxMovieSide && h <= kMaxMovieSide && int64_t{w} * h <= kMaxMoviePixels;
}

// FFmpeg decodes the first frames of every stream to learn what the container does not say; its
// decoders there get the same cap on frame size as the ones that play, so that a few bytes declaring
// a picture of 3024 x 57344 are refused instead of having half a gigabyte allocated and cleared.
bool findStreamInfo(AVFormatContext* format) {
  std::vector<AVDictionary*> options(format->nb_streams, nullptr);
  for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", kMaxMoviePixels, 0);
  const int r = avformat_find_stream_info(format, options.empty() ? nullptr : options.data());
  for (AVDictionary*& o : options) av_dict_free(&o);
  return r >= 0;
}

}  // namespace

int64_t movieClockNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

FfmpegInput::~FfmpegInput() {
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  avformat_close_input(&format);
}

bool FfmpegInput::open(const std::string& path) {
  format = avformat_alloc_context();
  if (!format) return false;
  format->interrupt_callback.callback = interruptCheck;
  format->interrupt_callback.opaque = this;
  deadlineNs = movieClockNs() + kOpenLimitNs;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kContainers, 0);
  // "file:" keeps a name with a colon from being taken for another protocol.
  int r = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) return false;  // avformat_open_input freed the context
  if (!findStreamInfo(format)) return false;

  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* s = format->streams[i];
    const AVCodecParameters* p = s->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0 &&
        !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) && plausibleSize(p->width, p->height))
      videoIndex = static_cast<int>(i);
    else if (p->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0)
      audioIndex = static_cast<int>(i);
  }
  if (videoIndex < 0) return false;
  const AVStream* vs = format->streams[videoIndex];
  video = openDecoder(vs, true);
  if (!video) return false;
  videoTimeBase = seconds(vs->time_base);
  double rate = seconds(vs->avg_frame_rate);
  if (rate <= 0) rate = seconds(vs->r_frame_rate);
  if (rate >= 1.0 && rate <= 240.0) frameSeconds = 1.0 / rate;
  if (audioIndex >= 0) {
    audio = openDecoder(format->streams[audioIndex], false);
    if (audio)
      audioTimeBase = seconds(format->streams[audioIndex]->time_base);
    else
      audioIndex = -1;  // a sound track that does not decode: the pictures still play
  }
  // Streams that are not played are not even read.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex)
      format->streams[i]->discard = AVDISCARD_ALL;
  return true;
}
