// The FFmpeg movie decoder: every container and codec of the system's FFmpeg that the movie input
// accepts (see ffmpeg_input.cpp).
#include "movie/ffmpeg/ffmpeg_movie.h"
#include "movie/movie_decoder.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

class FfmpegMovieDecoder : public MovieDecoder {
 public:
  // Damaged files are expected input: FFmpeg's complaints about them are not the program's output.
  FfmpegMovieDecoder() { av_log_set_level(AV_LOG_QUIET); }

  std::unique_ptr<MovieFrames> open(const std::string& path, const PixelFormat& format,
                                    MovieAudio audio) override {
    auto movie = std::make_unique<FfmpegMovie>(audio);
    if (!movie->open(path, format)) return nullptr;
    return movie;
  }
};

}  // namespace

std::unique_ptr<MovieDecoder> makeFfmpegMovieDecoder() { return std::make_unique<FfmpegMovieDecoder>(); }

#ifdef KR_FFMPEG_MODULE
// The entry point of the module that runs load (see movie/CMakeLists.txt and movie_module.cpp).
extern "C" __attribute__((visibility("default"))) MovieDecoder* krandleMakeFfmpegMovieDecoder() {
  return new FfmpegMovieDecoder();
}
#endif
