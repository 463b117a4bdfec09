// The movie decoder that a run gets: FFmpeg's decoder, which lives in a module of its own
// (libkrandle_ffmpeg.so, see movie/CMakeLists.txt) so that a process maps FFmpeg and the fifty-odd
// libraries it pulls in only when a movie is opened, and a game bundle that plays no movie carries none
// of them. The module is found by name through the library search path of the file that holds this
// code (its run path: the build's lib/ folder, the installed package's, a bundle's lib/). When it
// cannot be loaded (not installed, or an FFmpeg library missing) OpenMovie gives 0, as for a movie file
// that is missing, and the debug log says why, once per run.
#include <dlfcn.h>
#include <link.h>

#include <string>

#include "movie/movie_decoder.h"

namespace {

using MakeDecoder = MovieDecoder* (*)();

struct FfmpegModule {
  void* handle = nullptr;
  MakeDecoder make = nullptr;
  std::string failure;  // why it cannot be used
};

// Loads the module once per process (a movie's threads may outlive a run, so it is never closed).
const FfmpegModule& ffmpegModule() {
  static const FfmpegModule module = [] {
    FfmpegModule m;
    m.handle = dlopen(kFfmpegModuleName, RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
      const char* text = dlerror();
      m.failure = text ? text : kFfmpegModuleName;
      return m;
    }
    m.make = reinterpret_cast<MakeDecoder>(dlsym(m.handle, "krandleMakeFfmpegMovieDecoder"));
    if (!m.make) m.failure = std::string(kFfmpegModuleName) + " has no decoder entry";
    return m;
  }();
  return module;
}

class ModuleMovieDecoder : public MovieDecoder {
 public:
  explicit ModuleMovieDecoder(MovieLog log) : log_(log) {}

  std::unique_ptr<MovieFrames> open(const std::string& path, const PixelFormat& format,
                                    MovieAudio audio) override {
    if (!real_) {
      if (failed_) return nullptr;
      const FfmpegModule& module = ffmpegModule();
      if (!module.make) {
        failed_ = true;
        if (log_) log_("movies: FFmpeg cannot be loaded, so no movie opens (" + module.failure + ")");
        return nullptr;
      }
      real_.reset(module.make());
    }
    return real_->open(path, format, audio);
  }

 private:
  MovieLog log_;
  std::unique_ptr<MovieDecoder> real_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<MovieDecoder> makeModuleMovieDecoder(MovieLog log) {
  return std::make_unique<ModuleMovieDecoder>(log);
}

std::string ffmpegModulePath(std::string& reason) {
  const FfmpegModule& module = ffmpegModule();
  link_map* map = nullptr;
  if (!module.make || dlinfo(module.handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
    reason = module.make ? "cannot tell where " + std::string(kFfmpegModuleName) + " is" : module.failure;
    return {};
  }
  return map->l_name;
}
