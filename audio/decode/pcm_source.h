// Decoded sound, apart from playback: whole samples decoded at load, and sources that a player pulls
// 16-bit interleaved frames from (streams and songs), decoded ahead on the audio thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A whole sample in memory: 16-bit interleaved PCM in the file's own channel count and rate.
struct PcmBuffer {
  std::vector<int16_t> frames;  // channels × frameCount values
  int channels = 1;
  int rate = 44100;
  int64_t frameCount() const { return channels ? static_cast<int64_t>(frames.size()) / channels : 0; }
};

// A source of 16-bit interleaved frames read piece by piece. Only one thread uses a source at a time
// (the audio thread while it plays).
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  // Fills up to `frames` frames; returns how many were written, 0 at the end (or on a decoding error).
  virtual int read(int16_t* out, int frames) = 0;
  // Goes back to the start; false when the source cannot.
  virtual bool rewind() = 0;
  // Total frames when known (files), else -1 (songs, which play on until stopped).
  virtual int64_t length() const { return -1; }
  int channels = 2;
  int rate = 44100;
};

// A sample file whose length is announced and believable, opened to be decoded straight into memory of
// the caller's (the audio backend's own, so that nothing is copied after decoding).
class SampleReader {
 public:
  virtual ~SampleReader() = default;
  // Decodes every announced frame into `out` (frames × channels values); false when the data is damaged
  // (the same test as decodeSampleFile's). Called once.
  virtual bool readAll(int16_t* out) = 0;
  int channels = 1;
  int rate = 44100;
  int64_t frames = 0;
};

// Decoding entry points, one per family of files. Each gives null (or false) for a damaged file and for
// one cut short where the format shows it (file_integrity.h, midi_file.h; a sample that decodes to fewer
// frames than announced). Streams of formats that do not show it (MP3, FLAC) and tracker modules cut
// inside their sample data play what decodes.
bool decodeSampleFile(const std::string& path, PcmBuffer& out);  // WAV, OGG, FLAC, MP3, .raw
// The same files, for decoding in place; null where decodeSampleFile is to be asked instead (a file that
// does not announce a believable length, or one that cannot be opened).
std::unique_ptr<SampleReader> openSampleReader(const std::string& path);
std::unique_ptr<PcmSource> openStreamFile(const std::string& path);  // the same, streamed
std::unique_ptr<PcmSource> openModuleSong(const std::string& path);  // MOD, S3M, XM, IT
std::unique_ptr<PcmSource> openMidiSong(const std::string& path);    // Standard MIDI files

// A song of either kind: tracker module first, then MIDI.
std::unique_ptr<PcmSource> openSongFile(const std::string& path);
