// The movie decoders: a backend interface with a real implementation over FFmpeg (ffmpeg/) and an inert
// one (null/) that opens nothing. platform/backends.cpp chooses one per run; the FFmpeg one is a module
// loaded when the first movie opens (movie_module.cpp).
#pragma once
#include <memory>
#include <string>

#include "gfx/movie.h"
#include "gfx/pixel_format.h"

class AudioDriver;

// Where a movie's sound track goes: the run's audio driver while it lives, null before it is made and
// after it has gone (the display, and its movies, outlive the audio module at the end of a run).
using MovieAudio = AudioDriver* (*)();

// The largest frame a movie may have: checked before anything is allocated for its pictures.
constexpr int kMaxMovieSide = 4096;
constexpr int64_t kMaxMoviePixels = int64_t{3840} * 2160;

class MovieDecoder {
 public:
  virtual ~MovieDecoder() = default;
  // Opens the movie file at `path` (a real path, already resolved) for frames in `format`, its sound
  // (if any) playing through `audio`. Null when the file is missing, is no movie, or cannot be decoded
  // as far as its first picture.
  virtual std::unique_ptr<MovieFrames> open(const std::string& path, const PixelFormat& format,
                                            MovieAudio audio) = 0;
};

// Where a decoder reports why it cannot work (the run's debug log).
using MovieLog = void (*)(const std::string& line);

// The file name of the module that holds FFmpeg's decoder.
inline constexpr char kFfmpegModuleName[] = "libkrandle_ffmpeg.so";

// What a run uses: FFmpeg's decoder, loaded from its module at the first movie opened (movie_module.cpp).
std::unique_ptr<MovieDecoder> makeModuleMovieDecoder(MovieLog log);
// The file the module was loaded from (loading it), for a game bundle; empty with the reason when it
// cannot be loaded.
std::string ffmpegModulePath(std::string& reason);
// FFmpeg's decoder itself, where FFmpeg is linked in (the module's own code, benchmarks, fuzz targets).
std::unique_ptr<MovieDecoder> makeFfmpegMovieDecoder();
std::unique_ptr<MovieDecoder> makeNullMovieDecoder();
