// OpenMovie's decoding: a movie file opened by FFmpeg (the file-only protocol, the container allow-list,
// the size caps), its first picture decoded and converted into the display's format, and the decoding
// thread started and stopped again as a movie closed at once.
//
// The first byte picks the display's pixel format (RGB565, RGB24, XRGB32, ARGB32); the rest is the file.
// The movie's sound has no audio driver to play through: it is decoded onto its timeline only.
#include <cstdlib>

#include "movie/movie_decoder.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static const std::unique_ptr<MovieDecoder> decoder = makeFfmpegMovieDecoder();
  static const PixelFormat kFormats[4] = {pixelFormatRGB565(), pixelFormatRGB24(), pixelFormatXRGB32(),
                                          pixelFormatARGB32()};
  if (size < 1) return 0;
  const PixelFormat& format = kFormats[data[0] & 3];
  const std::string& path = file.write(".avi", data + 1, size - 1);
  std::unique_ptr<MovieFrames> movie = decoder->open(path, format, [] { return (AudioDriver*)nullptr; });
  if (!movie) return 0;
  const int w = movie->width(), h = movie->height();
  if (w <= 0 || h <= 0 || w > kMaxMovieSide || h > kMaxMovieSide || int64_t{w} * h > kMaxMoviePixels)
    std::abort();
  // The first picture is due at once; the frame canvas takes its pixels.
  Canvas frame(nullptr, w, h, format, 0);
  if (movie->takeDueFrame(frame) != MovieFrames::Due::kNew) std::abort();
  if (frame.width() != w || frame.height() != h || !frame.pixels()) std::abort();
  return 0;
}
