// In sanitizer builds FFmpeg lives in a module of its own (libkrandle_ffmpeg.so beside libkrandle.so,
// see movie/CMakeLists.txt), loaded when the first run chooses its backends. Without the module the
// null decoder stands in.
#ifdef KR_FFMPEG_MODULE
#include <dlfcn.h>

#include <string>

#include "movie/movie_decoder.h"

std::unique_ptr<MovieDecoder> makeFfmpegMovieDecoder() {
  static void* module = [] {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&makeNullMovieDecoder), &self) || !self.dli_fname)
      return (void*)nullptr;
    std::string dir(self.dli_fname);
    dir.erase(dir.find_last_of('/') + 1);
    for (const char* at : {"", "../lib/"})
      if (void* m = dlopen((dir + at + "libkrandle_ffmpeg.so").c_str(), RTLD_NOW | RTLD_LOCAL)) return m;
    return (void*)nullptr;
  }();
  using Make = MovieDecoder* (*)();
  auto make = module ? reinterpret_cast<Make>(dlsym(module, "krandleMakeFfmpegMovieDecoder")) : nullptr;
  return make ? std::unique_ptr<MovieDecoder>(make()) : makeNullMovieDecoder();
}
#endif
