// Standard MIDI files through FluidSynth and a General MIDI SoundFont from the system, rendered as
// 44 100 Hz 16-bit stereo. The file is checked chunk by chunk first, so a cut or damaged file is
// refused instead of half played. A song loops until it is stopped.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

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

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Reads a variable-length number (at most four bytes) at p, before end.
bool readVarLen(const unsigned char*& p, const unsigned char* end, uint32_t& v) {
  v = 0;
  for (int i = 0; i < 4 && p < end; ++i) {
    v = v << 7 | (*p & 0x7F);
    if (!(*p++ & 0x80)) return true;
  }
  return false;
}

// Every event of a track lies inside it: each delta time and length is a variable-length number of at
// most four bytes, data bytes follow a status byte (or a running one), and meta and SysEx data are no
// longer than what is left of the track. FluidSynth allocates a meta event's announced length before
// reading it, so a damaged length of 256 MB in a file of sixty bytes would be allocated.
bool trackEventsWhole(const unsigned char* p, const unsigned char* end) {
  unsigned running = 0;
  while (p < end) {
    uint32_t delta, len;
    if (!readVarLen(p, end, delta) || p == end) return false;
    unsigned status = *p;
    if (status & 0x80)
      ++p;
    else if (running)
      status = running;
    else
      return false;
    if (status == 0xFF) {  // meta event: type, length, data
      if (p == end) return false;
      ++p;
      if (!readVarLen(p, end, len) || len > size_t(end - p)) return false;
      p += len;
    } else if (status == 0xF0 || status == 0xF7) {  // SysEx: length, data
      if (!readVarLen(p, end, len) || len > size_t(end - p)) return false;
      p += len;
    } else if (status >= 0xF0) {  // no other system message belongs in a file
      return false;
    } else {
      const size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (size_t(end - p) < data) return false;
      for (size_t i = 0; i < data; ++i)
        if (p[i] & 0x80) return false;
      p += data;
      running = status;
    }
  }
  return true;
}

// A header chunk, then exactly the announced number of track chunks, each inside the file, its events
// inside it, and ending with the end-of-track event.
bool midiWhole(const std::vector<unsigned char>& d) {
  if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0 || be32(&d[4]) < 6) return false;
  size_t tracks = size_t(d[10]) << 8 | d[11];
  if (tracks == 0 || (d[12] == 0 && d[13] == 0)) return false;
  size_t pos = 8 + be32(&d[4]), found = 0;
  while (pos + 8 <= d.size()) {
    uint64_t len = be32(&d[pos + 4]);
    if (pos + 8 + len > d.size()) return false;
    if (std::memcmp(&d[pos], "MTrk", 4) == 0) {
      const unsigned char* end = &d[pos + 8 + len];
      if (len < 3 || end[-3] != 0xFF || end[-2] != 0x2F || end[-1] != 0x00) return false;
      if (!trackEventsWhole(&d[pos + 8], end)) return false;
      ++found;
    }
    pos += 8 + len;
  }
  return pos == d.size() && found == tracks;
}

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
  bool open(const std::vector<unsigned char>& data, const char* soundFont) {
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
    data_ = data;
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
      // The song has ended: it plays again from the start, unless it played nothing at all.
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
  int16_t first_[2 * kBlock] = {};
  int firstLeft_ = 0;  // frames of first_ not read yet
};

}  // namespace

std::unique_ptr<PcmSource> openMidiSong(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() > kMaxMidiBytes) return nullptr;
  in.seekg(0);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!midiWhole(data)) return nullptr;
  const char* soundFont = findSoundFont();
  if (!soundFont) return nullptr;
  silenceFluidLog();
  auto song = std::make_unique<MidiSource>();
  if (!song->open(data, soundFont)) return nullptr;
  return song;
}
