// Samples and streams through libsndfile: WAV, AIFF, OGG/Vorbis, FLAC, MP3 where the library reads it,
// and headerless `.raw` data (signed 8-bit mono at 44 100 Hz). A corrupt file is refused whole, so that
// nothing of it plays, and so is a sample cut short; a stream of a format that does not show where it
// ends (MP3, FLAC) plays what decodes.
#include <sndfile.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "audio/decode/file_integrity.h"
#include "audio/decode/pcm_source.h"

namespace {

// Samples larger than this (in 16-bit values, 512 MiB) are refused rather than allocated.
constexpr int64_t kMaxSampleValues = int64_t(1) << 28;

bool hasRawExtension(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".raw") == 0;
}

// Opens the file as libsndfile recognises it, or as raw data for a `.raw` name it does not recognise.
SNDFILE* openSoundFile(const std::string& path, SF_INFO& info) {
  if (!fileLooksWhole(path)) return nullptr;
  std::memset(&info, 0, sizeof info);
  if (SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info)) {
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.frames < 0) {
      sf_close(f);
      return nullptr;
    }
    return f;
  }
  if (!hasRawExtension(path)) return nullptr;
  std::memset(&info, 0, sizeof info);
  info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_S8;
  info.channels = 1;
  info.samplerate = 44100;
  return sf_open(path.c_str(), SFM_READ, &info);
}

// Floating-point samples (32- and 64-bit WAV, AIFF-C, CAF...) run from -1.0 to 1.0. libsndfile hands them
// out as 16-bit values unscaled (0.5 becomes 0) unless asked to scale, and then it scales by the file's
// own peak, which changes the level and reads the whole file first. They are read as floats and scaled
// here instead.
bool holdsFloats(const SF_INFO& info) {
  const int sub = info.format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

// Full scale maps to ±32767; louder values clip, and a value that is not a number is silence.
void floatsToPcm16(const float* in, int16_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const float v = in[i] * 32767.0f;
    if (v >= 32767.0f)
      out[i] = 32767;
    else if (v > -32768.0f)
      out[i] = static_cast<int16_t>(std::lrint(v));
    else
      out[i] = v <= -32768.0f ? -32768 : 0;
  }
}

// Reads up to `frames` frames as 16-bit values, through `scratch` for floating-point files. The scratch
// buffer keeps its size between calls, so reading the same number of frames again allocates nothing.
sf_count_t readPcm16(SNDFILE* f, bool floats, int channels, int16_t* out, sf_count_t frames,
                     std::vector<float>& scratch) {
  if (!floats) return sf_readf_short(f, out, frames);
  const size_t values = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  if (scratch.size() < values) scratch.resize(values);
  const sf_count_t n = sf_readf_float(f, scratch.data(), frames);
  if (n > 0) floatsToPcm16(scratch.data(), out, static_cast<size_t>(n) * static_cast<size_t>(channels));
  return n;
}

class SndfileSource : public PcmSource {
 public:
  SndfileSource(SNDFILE* f, const SF_INFO& info)
      : file_(f), frames_(info.frames == SF_COUNT_MAX ? -1 : info.frames), floats_(holdsFloats(info)) {
    channels = info.channels;
    rate = info.samplerate;
  }
  ~SndfileSource() override { sf_close(file_); }
  int read(int16_t* out, int frames) override {
    const sf_count_t n = readPcm16(file_, floats_, channels, out, frames, scratch_);
    return n > 0 ? static_cast<int>(n) : 0;
  }
  bool rewind() override { return sf_seek(file_, 0, SEEK_SET) == 0; }
  int64_t length() const override { return frames_; }

 private:
  SNDFILE* file_;
  int64_t frames_;
  bool floats_;
  std::vector<float> scratch_;
};

// How many 16-bit values of a sample of `frames` announced frames are believed before any is decoded: 32
// values per byte of file (compressed sound at a low bit rate), or 4 Mi values (8 MiB, about 48 s of 44.1
// kHz stereo) for a small file.
int64_t believedValues(const std::string& path) {
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  return std::max<int64_t>(1 << 22,
                           error ? 0 : static_cast<int64_t>(std::min<uintmax_t>(fileBytes, 1u << 30)) * 32);
}

// Reads exactly `frames` frames into out, in chunks for floating-point files (their scratch buffer stays
// small); true when every one decoded and the library saw no error.
bool readExactly(SNDFILE* f, bool floats, int channels, int16_t* out, int64_t frames) {
  constexpr int64_t kFloatChunkFrames = 4096;
  std::vector<float> scratch;
  int64_t done = 0;
  while (done < frames) {
    const int64_t want = floats ? std::min(kFloatChunkFrames, frames - done) : frames - done;
    const sf_count_t n = readPcm16(f, floats, channels, out + done * channels, want, scratch);
    if (n <= 0) break;
    done += n;
  }
  return done == frames && sf_error(f) == SF_ERR_NO_ERROR;
}

class SndfileSampleReader : public SampleReader {
 public:
  SndfileSampleReader(SNDFILE* f, const SF_INFO& info) : file_(f), floats_(holdsFloats(info)) {
    channels = info.channels;
    rate = info.samplerate;
    frames = info.frames;
  }
  ~SndfileSampleReader() override { sf_close(file_); }
  bool readAll(int16_t* out) override { return readExactly(file_, floats_, channels, out, frames); }

 private:
  SNDFILE* file_;
  bool floats_;
};

}  // namespace

std::unique_ptr<SampleReader> openSampleReader(const std::string& path) {
  SF_INFO info;
  SNDFILE* f = openSoundFile(path, info);
  if (!f) return nullptr;
  const bool believable = info.frames > 0 && info.frames != SF_COUNT_MAX &&
                          info.frames <= kMaxSampleValues / info.channels &&
                          info.frames * info.channels <= believedValues(path);
  if (!believable) {
    sf_close(f);
    return nullptr;
  }
  try {
    return std::make_unique<SndfileSampleReader>(f, info);
  } catch (const std::bad_alloc&) {
    sf_close(f);
    return nullptr;
  }
}

// The samples are read in chunks into memory that grows with what actually decodes: a small damaged
// file that declares hours of sound (or, as some FLAC streams do, no length at all) costs what its data
// holds, not the declared size allocated up front.
bool decodeSampleFile(const std::string& path, PcmBuffer& out) {
  SF_INFO info;
  SNDFILE* f = openSoundFile(path, info);
  if (!f) return false;
  const int64_t channels = info.channels;
  const int64_t maxFrames = kMaxSampleValues / channels;
  // libsndfile reports SF_COUNT_MAX when the file does not say how long it is.
  const bool known = info.frames != SF_COUNT_MAX;
  bool ok = false;
  if (info.frames > 0 && (!known || info.frames <= maxFrames)) {
    try {
      // The declared length is believed as far as the file could hold it (believedValues). Beyond that
      // the memory grows as the data decodes. A long song is then decoded straight into memory of its
      // final size, without copies as it grows.
      const int64_t believed = believedValues(path);
      if (known) out.frames.reserve(static_cast<size_t>(std::min(info.frames * channels, believed)));
      constexpr int64_t kChunkFrames = 4096;
      const int64_t limit = known ? info.frames : maxFrames + 1;
      const bool floats = holdsFloats(info);
      std::vector<float> scratch;
      int64_t done = 0;
      while (done < limit) {
        const int64_t want = std::min(kChunkFrames, limit - done);
        out.frames.resize(static_cast<size_t>((done + want) * channels));
        const sf_count_t n =
            readPcm16(f, floats, info.channels, out.frames.data() + done * channels, want, scratch);
        if (n <= 0) break;
        done += n;
      }
      out.frames.resize(static_cast<size_t>(done * channels));
      out.channels = info.channels;
      out.rate = info.samplerate;
      // Every announced frame must decode: a shorter read means the data is damaged. A file of
      // unknown length must hold some sound and fit the limit.
      ok = sf_error(f) == SF_ERR_NO_ERROR && (known ? done == info.frames : done > 0 && done <= maxFrames);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  sf_close(f);
  if (!ok) out.frames = {};
  return ok;
}

std::unique_ptr<PcmSource> openStreamFile(const std::string& path) {
  SF_INFO info;
  SNDFILE* f = openSoundFile(path, info);
  if (!f) return nullptr;
  if (info.frames == 0) {
    sf_close(f);
    return nullptr;
  }
  return std::make_unique<SndfileSource>(f, info);
}
