// Standard MIDI files through FluidSynth and a General MIDI SoundFont from the system, rendered as
// 44 100 Hz 16-bit stereo. The file is checked and normalised first (midi_file.h), so a cut or damaged
// file is refused instead of half played. A song loops until it is stopped, starting again on the tick
// of its last event.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/decode/midi_file.h"
#include "audio/decode/pcm_source.h"

namespace {

// The General MIDI banks Debian installs, best first; the first that exists is used.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/FluidR3_GS.sf2"};

const char* findSoundFont() {
  for (const char* p : kSoundFonts)
    if (std::ifstream(p).good()) return p;
  return nullptr;
}

// Standard MIDI files are small; anything larger is not read into memory.
constexpr std::streamoff kMaxMidiBytes = 16 << 20;

void silenceFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

class MidiSource : public PcmSource {
 public:
  MidiSource() {
    channels = 2;
    rate = 44100;
  }
  ~MidiSource() override {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }
  bool open(MidiSongFile&& song, const char* soundFont) {
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", rate);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    // FluidSynth's default gain (0.2) leaves a General MIDI song far quieter than samples and modules.
    fluid_settings_setnum(settings_, "synth.gain", 0.6);
    // Reverb and chorus would double the cost of every block; a game's music does without them.
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, soundFont, 1) == FLUID_FAILED) return false;
    data_ = std::move(song.bytes);
    endTick_ = song.endTick;
    if (!start()) return false;
    // FluidSynth reads the events only when its player first runs. A file whose events it cannot read
    // ends its player within the first block without a tick played: such a file is refused here like a
    // damaged one. The block is kept for the first read.
    if (!render(first_, kBlock)) return false;
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE && fluid_player_get_current_tick(player_) == 0)
      return false;
    firstLeft_ = kBlock;
    return true;
  }
  int read(int16_t* out, int frames) override {
    int done = 0;
    if (firstLeft_ > 0) {
      done = std::min(frames, firstLeft_);
      std::memcpy(out, first_ + 2 * (kBlock - firstLeft_), sizeof(int16_t) * 2 * done);
      firstLeft_ -= done;
    }
    while (done < frames) {
      // The song has played its last event: it plays again from the start. FluidSynth itself would end
      // the song only when its voices have died away, up to two seconds later. A song whose events all
      // lie on tick 0 plays once, until FluidSynth ends it.
      const int tick = fluid_player_get_current_tick(player_);
      if (endTick_ > 0 && tick >= 0 && uint64_t(tick) >= endTick_ && !start()) break;
      if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE &&
          (fluid_player_get_current_tick(player_) == 0 || !start()))
        break;
      const int n = std::min(frames - done, kBlock);
      if (!render(out + 2 * done, n)) break;
      done += n;
    }
    return done;
  }
  bool rewind() override {
    firstLeft_ = 0;
    fluid_synth_system_reset(synth_);
    return start();
  }

 private:
  // FluidSynth's own block: the player moves on once per block.
  static constexpr int kBlock = 64;

  bool render(int16_t* out, int frames) {
    return fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2) == FLUID_OK;
  }

  // A fresh player from the file's start, playing it once. The song loops in read() rather than in
  // FluidSynth: the player's own looping tries a file whose events it cannot read again and again
  // within one block, for ever.
  bool start() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, data_.data(), data_.size()) != FLUID_OK) return false;
    fluid_player_set_loop(player_, 1);
    return fluid_player_play(player_) == FLUID_OK;
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  std::vector<unsigned char> data_;
  uint64_t endTick_ = 0;
  int16_t first_[2 * kBlock] = {};
  int firstLeft_ = 0;  // frames of first_ not read yet
};

}  // namespace

std::unique_ptr<PcmSource> openMidiSong(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() > kMaxMidiBytes) return nullptr;
  in.seekg(0);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MidiSongFile normalised;
  if (!normaliseMidiFile(data, normalised)) return nullptr;
  const char* soundFont = findSoundFont();
  if (!soundFont) return nullptr;
  silenceFluidLog();
  auto song = std::make_unique<MidiSource>();
  if (!song->open(std::move(normalised), soundFont)) return nullptr;
  return song;
}
