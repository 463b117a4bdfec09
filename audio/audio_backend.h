// What the audio objects need from an output library: samples with their playback defaults, 32 voices
// that play them, and streamed players for streams and songs. The OpenAL Soft backend mixes for real;
// the null backend keeps the same bookkeeping without output, so a machine without a sound device still
// loads sounds and sees channels play for as long as their sounds last.
//
// Values are those of the audio layer: volume 0 … 255 (songs 0 … 256), pan 0 (left) … 255 (right),
// frequency in Hz. Every operation takes any handle, stale or made up, and ignores one it does not know.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/decode/pcm_source.h"

// A sample's playback defaults, applied to each play that starts after they were set.
struct SampleDefaults {
  int32_t frequency = 44100;
  int32_t volume = 255;
  int32_t pan = 128;
  int32_t priority = 128;
  bool loop = false;
};

// A streamed player: the source is decoded ahead on the audio thread and played on a voice of its own.
// Paused counts as playing. All operations run on the program's thread.
class StreamPlayer {
 public:
  virtual ~StreamPlayer() = default;
  virtual void start() = 0;  // from the source's beginning
  virtual void stop() = 0;
  virtual void setPaused(bool paused) = 0;
  virtual void setFrequency(int32_t hertz) = 0;
  virtual void setVolume(float gain) = 0;  // 0 … 1
  virtual void setPan(int32_t pan) = 0;
  virtual bool isPlaying() = 0;
};

class AudioBackend {
 public:
  static constexpr int kVoices = 32;
  static constexpr int kMixRate = 44100;

  virtual ~AudioBackend() = default;

  // Samples: 0 when the sample cannot be kept. The defaults start as the file's rate, volume 255, pan
  // 128, priority 128, no loop.
  virtual uint32_t createSample(PcmBuffer&& pcm) = 0;
  // The same for a sample decoded by `reader` straight into the backend's own memory (0 also when it
  // does not decode whole). Only called where decodesInPlace says so.
  virtual bool decodesInPlace() const { return false; }
  virtual uint32_t createSample(SampleReader& reader) { return 0; }
  virtual void freeSample(uint32_t sample) = 0;  // stops the voices playing it
  virtual SampleDefaults sampleDefaults(uint32_t sample) = 0;
  virtual void setSampleDefaults(uint32_t sample, const SampleDefaults& d) = 0;

  // Voices. A voice handle names one play: once the voice plays something else, the old handle reports
  // not playing and its commands do nothing. Negative when no voice is free.
  virtual int32_t playSample(uint32_t sample) = 0;
  virtual void stopVoice(int32_t voice) = 0;
  virtual void pauseVoice(int32_t voice, bool paused) = 0;
  virtual void setVoiceFrequency(int32_t voice, int32_t hertz) = 0;
  virtual void setVoiceVolume(int32_t voice, int32_t volume) = 0;
  virtual void setVoicePan(int32_t voice, int32_t pan) = 0;
  virtual bool voicePlaying(int32_t voice) = 0;

  // A player for a stream or song source; null when none can be made. It does not play until started.
  virtual std::unique_ptr<StreamPlayer> createPlayer(std::unique_ptr<PcmSource> source) = 0;
};

// The OpenAL Soft backend on the default output device, or null (with the reason) when no device opens.
std::unique_ptr<AudioBackend> makeOpenALBackend(std::string& whyNot);
std::unique_ptr<AudioBackend> makeNullBackend();
