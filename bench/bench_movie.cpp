// Movie playback against FFmpeg alone, in one run of one process:
//  - playing a 640 x 480 movie (H.264, then MPEG-4 Part 2) into a 32-bit back buffer with DrawMovie
//    once per 60 Hz frame, as a game does: the processor time of the whole process (the decoding
//    thread included) per movie frame, against decoding the same file with libavcodec and converting
//    every frame with sws_scale alone;
//  - the time one DrawMovie call takes on the game's thread, as a share of a 60 Hz frame.
// Targets: <= 1.2 x the bare decode and conversion; DrawMovie a small share of the frame.
// The movies are made by FFmpeg's command-line encoder into a temporary directory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "gfx/graphics.h"
#include "gfx/movie.h"
#include "gfx/pixel_format.h"
#include "movie/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kFrames = 100;

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

bool makeMovie(const std::string& path, const char* codec) {
  std::string cmd =
      "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=640x480:rate=25 -frames:v " +
      std::to_string(kFrames) + " -c:v " + codec + " -pix_fmt yuv420p " + path;
  return std::system(cmd.c_str()) == 0;
}

// Processor seconds per frame of decoding every picture and converting it to 32-bit BGR0.
double bareDecode(const std::string& path, int& frames) {
  frames = 0;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return 0;
  avformat_find_stream_info(fmt, nullptr);
  int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(fmt->streams[vi]->codecpar->codec_id);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(c, fmt->streams[vi]->codecpar);
  c->thread_count = 1;
  avcodec_open2(c, codec, nullptr);
  AVPacket* p = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  SwsContext* sws = nullptr;
  std::string out(static_cast<size_t>(640) * 480 * 4, '\0');
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.data())};
  int stride[4] = {640 * 4};
  const double t0 = cpuSeconds();
  auto drain = [&] {
    while (avcodec_receive_frame(c, f) == 0) {
      sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), 640, 480,
                                 AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
      sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
      ++frames;
    }
  };
  while (av_read_frame(fmt, p) >= 0) {
    if (p->stream_index == vi) {
      avcodec_send_packet(c, p);
      drain();
    }
    av_packet_unref(p);
  }
  avcodec_send_packet(c, nullptr);
  drain();
  const double t = cpuSeconds() - t0;
  sws_freeContext(sws);
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&c);
  avformat_close_input(&fmt);
  return frames ? t / frames : 0;
}

// Plays the movie with one DrawMovie per 60 Hz frame. Returns processor seconds per movie frame; `draw`
// gets the mean wall time of one DrawMovie call.
double playMovie(const std::string& path, double& draw) {
  const PixelFormat format = pixelFormatForDepth(32);
  Graphics g(640, 480, format, true, 60);
  std::unique_ptr<MovieDecoder> decoder = makeFfmpegMovieDecoder();
  const double t0 = cpuSeconds();
  Movie* m = createMovie(g, decoder->open(path, format, nullptr));
  if (!m) return 0;
  double drawTotal = 0;
  int calls = 0;
  for (;;) {
    auto a = std::chrono::steady_clock::now();
    const bool playing = drawMovie(*m, *g.backBuffer, 0, 0, 640, 480);
    drawTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    ++calls;
    if (!playing) break;
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  closeMovie(g, m);
  draw = drawTotal / calls;
  return (cpuSeconds() - t0) / kFrames;
}

}  // namespace

int main() {
  char dir[] = "/tmp/krandle-bench-movie-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  struct Case {
    const char* name;
    const char* codec;
    const char* file;
  } cases[] = {{"H.264", "libx264", "/h264.mp4"}, {"MPEG-4 Part 2", "mpeg4", "/mpeg4.avi"}};
  std::printf("movie playback, 640 x 480 into a 32-bit buffer, %d frames (processor time per frame)\n",
              kFrames);
  for (const Case& c : cases) {
    const std::string path = std::string(dir) + c.file;
    if (!makeMovie(path, c.codec)) {
      std::printf("  %s: ffmpeg could not make the movie; skipped\n", c.name);
      continue;
    }
    int frames = 0;
    const double bare = bareDecode(path, frames);
    double draw = 0;
    const double ours = playMovie(path, draw);
    std::printf(
        "  %-14s DrawMovie playback %.2f ms/frame, decode + sws_scale alone %.2f ms/frame: %.2f x the time "
        "(target <= 1.2)\n",
        c.name, ours * 1e3, bare * 1e3, bare > 0 ? ours / bare : 0.0);
    std::printf("  %-14s one DrawMovie call %.3f ms: %.1f %% of a 60 Hz frame\n", c.name, draw * 1e3,
                draw / (1.0 / 60) * 100);
    unlink(path.c_str());
  }
  rmdir(dir);
  return 0;
}
