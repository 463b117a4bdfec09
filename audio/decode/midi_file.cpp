// Standard MIDI files checked and normalised before FluidSynth reads them (see midi_file.h). The output
// grows by at most one byte per event over the input, whose size the caller bounds.
#include "audio/decode/midi_file.h"

#include <algorithm>
#include <cstring>

namespace {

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

// Copies the events of one track chunk to `out` up to its first end-of-track event, each channel event
// with its status byte, and gives the tick of that end. Every event of the chunk must lie inside it:
// each delta time and length is a variable-length number of at most four bytes, data bytes follow a
// status byte (or a running one), meta and SysEx data are no longer than what is left of the track (a
// damaged length of 256 MB in a file of sixty bytes would otherwise be allocated by FluidSynth), and
// the last event ends the track.
bool normaliseTrack(const unsigned char* p, const unsigned char* end, std::vector<unsigned char>& out,
                    uint64_t& endTick) {
  unsigned running = 0;
  uint64_t tick = 0;
  bool ended = false, lastEnds = false;
  while (p < end) {
    const unsigned char* const event = p;
    uint32_t delta, len;
    if (!readVarLen(p, end, delta) || p == end) return false;
    const unsigned char* const deltaEnd = p;
    unsigned status = *p;
    if (status & 0x80)
      ++p;
    else if (running)
      status = running;
    else
      return false;
    const unsigned char* const body = p;
    lastEnds = false;
    if (status == 0xFF) {  // meta event: type, length, data
      if (p == end) return false;
      const unsigned type = *p++;
      if (!readVarLen(p, end, len) || len > size_t(end - p)) return false;
      p += len;
      lastEnds = type == 0x2F;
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
    if (ended) continue;  // FluidSynth reads nothing after the first end of the track
    tick += delta;
    out.insert(out.end(), event, deltaEnd);
    out.push_back(static_cast<unsigned char>(status));
    out.insert(out.end(), body, p);
    if (lastEnds) {
      ended = true;
      endTick = tick;
    }
  }
  return lastEnds;
}

}  // namespace

bool normaliseMidiFile(const std::vector<unsigned char>& d, MidiSongFile& song) {
  if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0 || be32(&d[4]) < 6) return false;
  const size_t tracks = size_t(d[10]) << 8 | d[11];
  if (tracks == 0 || (d[12] == 0 && d[13] == 0)) return false;
  std::vector<unsigned char>& out = song.bytes;
  out.clear();
  out.insert(out.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6});
  out.insert(out.end(), &d[8], &d[14]);  // format, track count, division
  song.endTick = 0;
  uint64_t pos = 8 + uint64_t(be32(&d[4]));
  size_t found = 0;
  while (pos + 8 <= d.size()) {
    const uint64_t len = be32(&d[pos + 4]);
    if (pos + 8 + len > d.size()) return false;
    if (std::memcmp(&d[pos], "MTrk", 4) == 0) {
      const size_t head = out.size();
      out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
      uint64_t endTick = 0;
      if (!normaliseTrack(&d[pos + 8], &d[pos + 8] + len, out, endTick)) return false;
      const uint64_t trackLen = out.size() - head - 8;
      if (trackLen > 0xFFFFFFFFu) return false;
      for (int i = 0; i < 4; ++i) out[head + 4 + i] = static_cast<unsigned char>(trackLen >> (24 - 8 * i));
      song.endTick = std::max(song.endTick, endTick);
      ++found;
    }
    pos += 8 + len;
  }
  return pos == d.size() && found == tracks;
}
