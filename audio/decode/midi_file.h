// Standard MIDI files as they are read before FluidSynth plays them: checked event by event, so that a
// file cut short or damaged is refused rather than half played, and rewritten in the plain form that
// FluidSynth reads.
#pragma once
#include <cstdint>
#include <vector>

struct MidiSongFile {
  std::vector<unsigned char> bytes;  // the normalised file
  uint64_t endTick = 0;              // tick of the song's last event (the latest end of a track)
};

// Checks `file` and writes its normalised form to `out`: a six-byte header, the track chunks only
// (other chunks are dropped), and every channel event with its own status byte. Files often keep
// running status across meta and SysEx events, which FluidSynth reads as more meta or SysEx data.
// False for a file that is not whole: a header or track cut short, a track without its end-of-track
// event, an event running past its track, a missing status byte, a status that does not belong in a
// file, or fewer or more tracks than the header announces.
bool normaliseMidiFile(const std::vector<unsigned char>& file, MidiSongFile& out);
