// The OpenAL Soft backend: a context at 44 100 Hz on the default output device (a test selects OpenAL
// Soft's wave-file writer through its own ALSOFT_DRIVERS and ALSOFT_CONF), 32 sources as the voices
// for samples, and one source per streamed player fed by the audio thread.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdint>
#include <new>

#include "audio/audio_backend.h"
#include "audio/openal/openal_stream.h"
#include "audio/sample_table.h"
#include "audio/voice_handles.h"

// Buffers that the program's thread fills in place (OpenAL Soft's buffer mapping; the tokens are those
// of its header where the installed one lacks them).
#ifndef AL_MAP_WRITE_BIT_SOFT
#define AL_MAP_WRITE_BIT_SOFT 0x00000002
#endif
using BufferStorageFn = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, ALuint);
using MapBufferFn = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, ALuint);
using UnmapBufferFn = void(AL_APIENTRY*)(ALuint);

namespace {

struct OpenALSample {
  ALuint buffer;
  int rate;
  int channels;
  SampleDefaults defaults;
};

class OpenALBackend : public AudioBackend {
 public:
  // Every call here acts on the current context, which makeOpenALBackend sets first. Sources
  // relative to the listener with no distance model make AL_POSITION a pure direction for panning.
  // The map-buffer functions are looked up only when one of the two extension names is present;
  // otherwise they stay null and createSample(SampleReader&) copies instead.
  OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alDistanceModel(AL_NONE);  // pan only: no distance attenuation
    alGenSources(kVoices, sources_);
    for (ALuint s : sources_) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    stereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
    if (alIsExtensionPresent("AL_SOFT_map_buffer") || alIsExtensionPresent("AL_SOFTX_map_buffer")) {
      bufferStorage_ = reinterpret_cast<BufferStorageFn>(alGetProcAddress("alBufferStorageSOFT"));
      mapBuffer_ = reinterpret_cast<MapBufferFn>(alGetProcAddress("alMapBufferSOFT"));
      unmapBuffer_ = reinterpret_cast<UnmapBufferFn>(alGetProcAddress("alUnmapBufferSOFT"));
    }
    feeder_ = std::make_unique<StreamFeeder>();
  }

  ~OpenALBackend() override {
    feeder_.reset();  // joins the audio thread; players are gone already
    // Sources go before the buffers they may still hold, and the context is released before it is
    // destroyed, then the device closed.
    for (ALuint s : sources_) alSourceStop(s);
    alDeleteSources(kVoices, sources_);
    samples_.forEach([](OpenALSample& s) { alDeleteBuffers(1, &s.buffer); });
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  uint32_t createSample(PcmBuffer&& pcm) override {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.frames.empty()) return 0;
    // Clears any earlier error so that the check below sees only this buffer's.
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.frames.data(),
                 static_cast<ALsizei>(pcm.frames.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    return keepSample(b, pcm.rate, pcm.channels);
  }

  // The sample is decoded into the buffer's own memory where OpenAL lends it (a 10 s sample then costs
  // its decoding and nothing more); else into memory of ours that alBufferData copies.
  bool decodesInPlace() const override { return true; }
  uint32_t createSample(SampleReader& reader) override {
    // Refuses more than two channels, and sizes beyond INT32_MAX bytes, which ALsizei cannot hold;
    // 10 s of 44 100 Hz stereo is 441 000 × 2 × 2 = 1 764 000 bytes.
    if (reader.channels < 1 || reader.channels > 2 || reader.frames <= 0) return 0;
    const int64_t bytes = reader.frames * reader.channels * static_cast<int64_t>(sizeof(int16_t));
    if (bytes > INT32_MAX) return 0;
    const ALenum format = reader.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const ALsizei size = static_cast<ALsizei>(bytes);
    // Without buffer mapping the whole sample is decoded into a PcmBuffer and handed to the
    // copying createSample.
    if (!bufferStorage_ || !mapBuffer_ || !unmapBuffer_) {
      PcmBuffer pcm;
      pcm.channels = reader.channels;
      pcm.rate = reader.rate;
      try {
        pcm.frames.resize(static_cast<size_t>(reader.frames * reader.channels));
      } catch (const std::bad_alloc&) {
        return 0;
      }
      if (!reader.readAll(pcm.frames.data())) return 0;
      return createSample(std::move(pcm));
    }
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    // Storage with no data and write mapping, then the whole buffer mapped; a failed storage call
    // skips the mapping.
    bufferStorage_(b, format, nullptr, size, reader.rate, AL_MAP_WRITE_BIT_SOFT);
    void* to = alGetError() == AL_NO_ERROR ? mapBuffer_(b, 0, size, AL_MAP_WRITE_BIT_SOFT) : nullptr;
    bool ok = to && reader.readAll(static_cast<int16_t*>(to));
    // Unmapped even when decoding failed, before the buffer can be deleted.
    if (to) unmapBuffer_(b);
    if (!ok || alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    return keepSample(b, reader.rate, reader.channels);
  }

  void freeSample(uint32_t sample) override {
    OpenALSample* s = samples_.find(sample);
    if (!s) return;
    // Each voice still holding the buffer is stopped and detached first, as OpenAL does not delete
    // a buffer attached to a source.
    for (int v = 0; v < kVoices; ++v) {
      if (voiceSample_[v] != sample) continue;
      alSourceStop(sources_[v]);
      alSourcei(sources_[v], AL_BUFFER, 0);
      voiceSample_[v] = 0;
    }
    alDeleteBuffers(1, &s->buffer);
    samples_.erase(sample);
  }

  SampleDefaults sampleDefaults(uint32_t sample) override { return samples_.defaults(sample); }

  void setSampleDefaults(uint32_t sample, const SampleDefaults& d) override {
    samples_.setDefaults(sample, d);
  }

  int32_t playSample(uint32_t sample) override {
    const OpenALSample* found = samples_.find(sample);
    if (!found) return -1;
    int slot = freeVoice();
    if (slot < 0) return -1;
    const OpenALSample& s = *found;
    ALuint src = sources_[slot];
    // A buffer cannot be set on a playing or paused source. The voice's rate and stereo flag are
    // stored before the apply calls below, which read them.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(s.buffer));
    alSourcei(src, AL_LOOPING, s.defaults.loop ? AL_TRUE : AL_FALSE);
    voiceSample_[slot] = sample;
    voiceRate_[slot] = s.rate;
    voiceStereo_[slot] = s.channels == 2;
    applyFrequency(slot, s.defaults.frequency);
    applyVolume(slot, s.defaults.volume);
    applyPan(slot, s.defaults.pan);
    alSourcePlay(src);
    return handles_.next(slot);
  }

  void stopVoice(int32_t voice) override {
    int slot = handles_.slotOf(voice);
    if (slot >= 0) alSourceStop(sources_[slot]);
  }

  void pauseVoice(int32_t voice, bool paused) override {
    int slot = handles_.slotOf(voice);
    if (slot < 0) return;
    // The state test keeps a resume from restarting a stopped voice from its start, and a pause
    // from touching a voice that is not playing.
    ALint state = 0;
    alGetSourcei(sources_[slot], AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(sources_[slot]);
    if (!paused && state == AL_PAUSED) alSourcePlay(sources_[slot]);
  }

  void setVoiceFrequency(int32_t voice, int32_t hertz) override {
    int slot = handles_.slotOf(voice);
    if (slot >= 0) applyFrequency(slot, hertz);
  }

  void setVoiceVolume(int32_t voice, int32_t volume) override {
    int slot = handles_.slotOf(voice);
    if (slot >= 0) applyVolume(slot, volume);
  }

  void setVoicePan(int32_t voice, int32_t pan) override {
    int slot = handles_.slotOf(voice);
    if (slot >= 0) applyPan(slot, pan);
  }

  bool voicePlaying(int32_t voice) override {
    int slot = handles_.slotOf(voice);
    return slot >= 0 && busy(slot);
  }

  std::unique_ptr<StreamPlayer> createPlayer(std::unique_ptr<PcmSource> source) override {
    if (!source || source->channels < 1 || source->channels > 2) return nullptr;
    alGetError();
    // On a failure what was generated is deleted and null returned; a player gets one
    // listener-relative source and kBuffers buffers.
    ALuint src = 0, buffers[OpenALStreamPlayer::kBuffers] = {};
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alGenBuffers(OpenALStreamPlayer::kBuffers, buffers);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &src);
      return nullptr;
    }
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    return std::make_unique<OpenALStreamPlayer>(*feeder_, std::move(source), src, buffers);
  }

 private:
  uint32_t keepSample(ALuint buffer, int rate, int channels) {
    OpenALSample s{buffer, rate, channels, {}};
    // The default frequency equals the sample's rate, so playing at defaults gives pitch 1.
    s.defaults.frequency = rate;
    return samples_.add(s);
  }

  // A paused source counts as busy, so freeVoice never takes a paused voice and voicePlaying
  // reports it.
  bool busy(int slot) {
    ALint state = 0;
    alGetSourcei(sources_[slot], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  // The first voice that plays nothing, searched from the one after the last voice started, so that a
  // voice just started is not looked at first again.
  int freeVoice() {
    // Tries each slot once; with 32 voices and lastVoice_ 5, slots 6 to 31 then 0 to 5. lastVoice_
    // starts at the last slot, so the first search begins at 0.
    for (int i = 1; i <= kVoices; ++i) {
      int slot = (lastVoice_ + i) % kVoices;
      if (!busy(slot)) return lastVoice_ = slot;
    }
    return -1;
  }

  void applyFrequency(int slot, int32_t hertz) {
    // Pitch is the asked rate over the sample's own: a 22 050 Hz sample asked for 44 100 Hz plays
    // at pitch 2.0. Zero or negative rates are ignored.
    if (hertz > 0)
      alSourcef(sources_[slot], AL_PITCH, static_cast<float>(hertz) / static_cast<float>(voiceRate_[slot]));
  }

  void applyVolume(int slot, int32_t volume) {
    // Clamped to 0..255 and scaled linearly to gain 0..1; 128 gives about 0.502.
    volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    alSourcef(sources_[slot], AL_GAIN, static_cast<float>(volume) / 255.0f);
  }

  void applyPan(int slot, int32_t pan) {
    float a = panAngle(pan);
    // A stereo sample is not positioned; without AL_EXT_STEREO_ANGLES its pan is left as it was.
    if (voiceStereo_[slot]) {
      // A stereo sample keeps its two sides 60 degrees apart, turned toward the pan position.
      if (stereoAngles_) {
        // π/2 and π/6: each side sits 30 degrees from the pan direction, each held within ±90
        // degrees; the pan angle is negated for the extension's angles.
        const float half = 1.5707964f, spread = 0.5235988f;
        float angles[2] = {std::fmin(half, std::fmax(-half, -a + spread)),
                           std::fmin(half, std::fmax(-half, -a - spread))};
        alSourcefv(sources_[slot], AL_STEREO_ANGLES, angles);
      }
      return;
    }
    // A mono voice sits on the unit circle around the listener; angle 0 is straight ahead at (0,
    // 0, -1).
    alSource3f(sources_[slot], AL_POSITION, std::sin(a), 0.0f, -std::cos(a));
  }

  ALCdevice* device_;
  ALCcontext* context_;
  ALuint sources_[kVoices] = {};
  // Sample id per voice, 0 for none; freeSample uses it to find the voices on a buffer.
  uint32_t voiceSample_[kVoices] = {};
  int voiceRate_[kVoices] = {};
  bool voiceStereo_[kVoices] = {};
  int lastVoice_ = kVoices - 1;
  VoiceHandles handles_;
  bool stereoAngles_ = false;
  BufferStorageFn bufferStorage_ = nullptr;
  MapBufferFn mapBuffer_ = nullptr;
  UnmapBufferFn unmapBuffer_ = nullptr;
  SampleTable<OpenALSample> samples_;
  std::unique_ptr<StreamFeeder> feeder_;
};

}  // namespace

// Opens the default device and asks for a kMixRate mix with room for 64 mono and 32 stereo
// sources; on failure what was opened is closed, null returned and `whyNot` says why. The context
// is made current before the backend is built, as its constructor needs it.
std::unique_ptr<AudioBackend> makeOpenALBackend(std::string& whyNot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no audio output device could be opened";
    return nullptr;
  }
  const ALCint attributes[] = {
      ALC_FREQUENCY, AudioBackend::kMixRate, ALC_MONO_SOURCES, 64, ALC_STEREO_SOURCES, 32, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    whyNot = "the audio output device refused a 44100 Hz mix";
    return nullptr;
  }
  return std::make_unique<OpenALBackend>(device, context);
}
