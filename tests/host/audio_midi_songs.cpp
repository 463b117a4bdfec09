// MIDI songs as PlayMusic plays them: a file whose chunks are whole but whose events are damaged is
// refused at opening (it used to be accepted, and FluidSynth's looping then retried it for ever inside
// one block, so the first read never returned; a meta event's damaged length was allocated whole); a
// good song plays again from its start once it has ended, read after read, and after a rewind, and it
// starts again on the tick of its last event (it used to wait for FluidSynth's end of the song, about
// 2.5 s later); running status kept across meta and SysEx events plays as written (FluidSynth read the
// data bytes that follow as more meta or SysEx events and refused the file, or dropped the notes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/decode/pcm_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A format-0 file of one track holding `events` (which end with the end-of-track event), 96 ticks a
// quarter note.
Bytes midiFile(const Bytes& events) {
  static const unsigned char kHead[18] = {'M', 'T', 'h', 'd', 0,  0,   0,   6,   0,
                                          0,   0,   1,   0,   96, 'M', 'T', 'r', 'k'};
  Bytes f(sizeof kHead + 4 + events.size());
  std::copy(kHead, kHead + sizeof kHead, f.begin());
  for (int i = 0; i < 4; ++i) f[sizeof kHead + i] = static_cast<unsigned char>(events.size() >> (24 - 8 * i));
  std::copy(events.begin(), events.end(), f.begin() + sizeof kHead + 4);
  return f;
}

class MidiSongs : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  std::unique_ptr<PcmSource> open(const Bytes& file) {
    if (path_.empty()) {
      char name[] = "/tmp/krandle-midi-XXXXXX";
      const int fd = ::mkstemp(name);
      if (fd < 0) std::abort();
      ::close(fd);
      path_ = name;
    }
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return openMidiSong(path_);
  }

 private:
  std::string path_;
};

// The loudest value of each tenth of a second over `seconds` of the song, read 1000 frames at a time.
std::vector<int> loudness(PcmSource& song, int seconds) {
  std::vector<int> tenths;
  std::vector<int16_t> block(2 * 4410);
  for (int t = 0; t < seconds * 10; ++t) {
    int peak = 0;
    for (int done = 0; done < 4410;) {
      const int n = song.read(block.data(), std::min(1000, 4410 - done));
      if (n <= 0) return tenths;  // the song stopped: the caller sees fewer tenths than asked
      for (int i = 0; i < 2 * n; ++i) peak = std::max(peak, std::abs(int(block[i])));
      done += n;
    }
    tenths.push_back(peak);
  }
  return tenths;
}

// The tenths of a second (counted from 0) in which sound starts after at least 0.3 s of silence, over
// `seconds` of the song, read 10 ms at a time.
std::vector<int> onsets(PcmSource& song, int seconds) {
  std::vector<int> starts;
  std::vector<int16_t> block(2 * 441);
  int quiet = 30;
  for (int w = 0; w < seconds * 100; ++w) {
    if (song.read(block.data(), 441) != 441) break;
    int peak = 0;
    for (int16_t v : block) peak = std::max(peak, std::abs(int(v)));
    if (peak > 500 && quiet >= 30) starts.push_back(w / 10);
    quiet = peak <= 50 ? quiet + 1 : 0;
  }
  return starts;
}

TEST_F(MidiSongs, DamagedEventsAreRefused) {
  const Bytes kEnd = {0, 0xFF, 0x2F, 0};
  const Bytes cases[] = {
      {0, 0x40, 0x40},                                // a first event without a status byte
      {0, 0x90, 60, 100, 0x60, 0xF4},                 // an undefined status
      {0, 0xFF, 0x01, 0x7F},                          // a text event longer than the track
      {0, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F},        // a meta event announcing 256 MB
      {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100},  // a delta time of five bytes
      {0, 0x90, 60},                                  // a note cut short
  };
  for (Bytes events : cases) {
    events.insert(events.end(), kEnd.begin(), kEnd.end());
    EXPECT_EQ(open(midiFile(events)), nullptr) << int(events[1]) << " " << int(events[2]);
  }
}

TEST_F(MidiSongs, ASongPlaysAgainAfterItsEndAndAfterARewind) {
  // Piano, one quarter note (half a second), then a quarter of rest.
  auto song = open(midiFile({0, 0xC0, 0, 0, 0x90, 60, 100, 96, 0x80, 60, 64, 96, 0xFF, 0x2F, 0}));
  ASSERT_NE(song, nullptr);
  const std::vector<int> tenths = loudness(*song, 4);
  ASSERT_EQ(tenths.size(), 40u);  // a song never ends by itself
  // Sound at the start, silence after the first play, then sound again: the song started over.
  size_t silent = 1;
  while (silent < tenths.size() && tenths[silent] > 50) ++silent;
  ASSERT_GT(tenths[0], 500);
  ASSERT_LT(silent, tenths.size());
  size_t again = silent;
  while (again < tenths.size() && tenths[again] <= 50) ++again;
  EXPECT_LT(again, tenths.size()) << "no sound after the first play ended at tenth " << silent;

  ASSERT_TRUE(song->rewind());
  EXPECT_GT(loudness(*song, 1).at(0), 500);
}

TEST_F(MidiSongs, ALoopStartsAgainOnTheLastEventsTick) {
  // A rest of two quarters (1 s), a note of half a quarter (0.25 s) and the end of the track with its
  // note-off: the song lasts 1.25 s, so its note starts at 1 s and again at 2.25 s.
  auto song = open(midiFile({0, 0xC0, 0, 0x81, 0x40, 0x90, 60, 100, 48, 0x80, 60, 64, 0, 0xFF, 0x2F, 0}));
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(onsets(*song, 3), (std::vector<int>{10, 22}));
}

TEST_F(MidiSongs, RunningStatusGoesOnAcrossMetaAndSysExEvents) {
  // Each file: a note-on with its status byte, an event of another kind, then the note-off (velocity 0)
  // and a second note-on and note-off in running status, and half a second of rest before the end.
  const Bytes meta = {0, 0xFF, 0x01, 2, 'h', 'i'}, sysex = {0, 0xF0, 3, 0x7E, 0x7F, 0xF7};
  for (const Bytes& between : {meta, sysex}) {
    Bytes events = {0, 0xC0, 0, 0, 0x90, 60, 100};
    events.insert(events.end(), between.begin(), between.end());
    events.insert(events.end(), {48, 60, 0, 0, 64, 100, 48, 64, 0, 96, 0xFF, 0x2F, 0});
    auto song = open(midiFile(events));
    ASSERT_NE(song, nullptr) << int(between[1]);
    // Both notes sound and end: the rest is silent before the song starts again at 1 s.
    const std::vector<int> tenths = loudness(*song, 2);
    ASSERT_EQ(tenths.size(), 20u);
    EXPECT_GT(tenths[0], 500) << int(between[1]);
    EXPECT_GT(tenths[3], 500) << int(between[1]);
    EXPECT_LT(tenths[9], 50) << int(between[1]);
    EXPECT_GT(tenths[10], 500) << int(between[1]);
  }
}

}  // namespace
