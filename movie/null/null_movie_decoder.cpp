// The null movie decoder: runs without FFmpeg open no movie, so OpenMovie gives 0 and programs go on.
#include "movie/movie_decoder.h"

namespace {

class NullMovieDecoder : public MovieDecoder {
 public:
  std::unique_ptr<MovieFrames> open(const std::string&, const PixelFormat&, MovieAudio) override {
    return nullptr;
  }
};

}  // namespace

std::unique_ptr<MovieDecoder> makeNullMovieDecoder() { return std::make_unique<NullMovieDecoder>(); }
