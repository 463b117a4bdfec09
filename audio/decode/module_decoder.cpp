// Tracker modules (MOD, S3M, XM, IT and the other formats libxmp reads), rendered as 44 100 Hz 16-bit
// stereo. A song loops until it is stopped, as background music does. libxmp refuses a module cut
// inside its patterns and plays one cut inside its sample data with what is left of the samples.
#include <xmp.h>

#include "audio/decode/pcm_source.h"

namespace {

class ModuleSource : public PcmSource {
 public:
  explicit ModuleSource(xmp_context ctx) : ctx_(ctx) {
    channels = 2;
    rate = 44100;
  }
  ~ModuleSource() override {
    if (started_) xmp_end_player(ctx_);
    xmp_release_module(ctx_);
    xmp_free_context(ctx_);
  }
  bool start() {
    started_ = xmp_start_player(ctx_, rate, 0) == 0;
    return started_;
  }
  int read(int16_t* out, int frames) override {
    if (!started_ || xmp_play_buffer(ctx_, out, frames * 4, 0) != 0) return 0;
    return frames;
  }
  bool rewind() override {
    if (started_) xmp_end_player(ctx_);
    if (!start()) return false;
    xmp_play_buffer(ctx_, nullptr, 0, 0);  // forgets what the last buffer held
    return true;
  }

 private:
  xmp_context ctx_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<PcmSource> openModuleSong(const std::string& path) {
  xmp_context ctx = xmp_create_context();
  if (!ctx) return nullptr;
  if (xmp_load_module(ctx, const_cast<char*>(path.c_str())) != 0) {
    xmp_free_context(ctx);
    return nullptr;
  }
  auto song = std::make_unique<ModuleSource>(ctx);
  if (!song->start()) return nullptr;
  return song;
}

std::unique_ptr<PcmSource> openSongFile(const std::string& path) {
  if (auto song = openModuleSong(path)) return song;
  return openMidiSong(path);
}
