// The null backend: everything but the sound. Samples are kept (a load still fails for a file that
// does not decode), voices and players report playing for as long as their sound would last at its
// playback rate, pausing holds that time, a looping sound plays until stopped. Used when no output
// device opens.
#include <chrono>

#include "audio/audio_backend.h"
#include "audio/sample_table.h"
#include "audio/voice_handles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Playing time of a sound of `frames` frames, measured while not paused.
class PlayClock {
 public:
  // Starts counting from now. A rate of 0 or less becomes 1; a looping sound (`forever`) or a
  // negative length, as a song's -1, never ends.
  void start(int64_t frames, int32_t rate, bool forever) {
    frames_ = frames;
    rate_ = rate > 0 ? rate : 1;
    forever_ = forever;
    elapsed_ = 0;
    since_ = Clock::now();
    paused_ = false;
    running_ = true;
  }
  void stop() { running_ = false; }
  // Pausing adds the time since `since_` to `elapsed_`; resuming restarts `since_`, so paused time
  // is never counted. Ignored when stopped or already in the asked state.
  void setPaused(bool p) {
    if (!running_ || p == paused_) return;
    if (p)
      elapsed_ += seconds(Clock::now() - since_);
    else
      since_ = Clock::now();
    paused_ = p;
  }
  void setRate(int32_t rate) {
    if (rate <= 0 || !running_) return;
    // Keeps the position: what has played so far is counted at the old rate.
    if (!paused_) {
      elapsed_ += seconds(Clock::now() - since_);
      since_ = Clock::now();
    }
    // 1 s played at 22 050 Hz is 22 050 frames, which at 44 100 Hz count as 0.5 s, so a 44
    // 100-frame sound then has 0.5 s left.
    double played = elapsed_ * rate_;
    rate_ = rate;
    elapsed_ = played / rate_;
  }
  // Stops the clock once the frames timed reach the length, so later pause and rate calls do
  // nothing; a paused clock stays playing without reading the time. 44 100 frames at 22 050 Hz
  // last 2 s.
  bool playing() {
    if (!running_) return false;
    if (forever_ || paused_ || frames_ < 0) return true;
    double t = elapsed_ + seconds(Clock::now() - since_);
    if (t * rate_ < static_cast<double>(frames_)) return true;
    running_ = false;
    return false;
  }

 private:
  static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
  int64_t frames_ = 0;
  double rate_ = 1;
  bool forever_ = false, paused_ = false, running_ = false;
  double elapsed_ = 0;
  Clock::time_point since_;
};

// Decodes nothing: the source only gives the length and rate that the clock times. Volume and pan
// have no effect.
class NullPlayer : public StreamPlayer {
 public:
  explicit NullPlayer(std::unique_ptr<PcmSource> source) : source_(std::move(source)) {}
  void start() override { clock_.start(source_->length(), source_->rate, false); }
  void stop() override { clock_.stop(); }
  void setPaused(bool paused) override { clock_.setPaused(paused); }
  void setFrequency(int32_t hertz) override { clock_.setRate(hertz); }
  void setVolume(float) override {}
  void setPan(int32_t) override {}
  bool isPlaying() override { return clock_.playing(); }

 private:
  std::unique_ptr<PcmSource> source_;
  PlayClock clock_;
};

struct NullSample {
  int64_t frames;
  SampleDefaults defaults;
};

class NullBackend : public AudioBackend {
 public:
  // Only the frame count is kept, not the sound. An empty sample gives 0, the id of no sample; the
  // default frequency starts at the file's rate.
  uint32_t createSample(PcmBuffer&& pcm) override {
    if (pcm.frames.empty()) return 0;
    NullSample s{pcm.frameCount(), {}};
    s.defaults.frequency = pcm.rate;
    return samples_.add(s);
  }
  void freeSample(uint32_t sample) override {
    // An unknown id does nothing; voices last started on the sample are stopped and forget it.
    if (!samples_.erase(sample)) return;
    for (int v = 0; v < kVoices; ++v)
      if (voiceSample_[v] == sample) {
        voices_[v].stop();
        voiceSample_[v] = 0;
      }
  }
  SampleDefaults sampleDefaults(uint32_t sample) override { return samples_.defaults(sample); }
  void setSampleDefaults(uint32_t sample, const SampleDefaults& d) override {
    samples_.setDefaults(sample, d);
  }
  int32_t playSample(uint32_t sample) override {
    NullSample* s = samples_.find(sample);
    if (!s) return -1;
    // The first voice counted from 0 whose clock has ended is taken; -1 when the sample is unknown
    // or every voice is busy.
    for (int v = 0; v < kVoices; ++v) {
      if (voices_[v].playing()) continue;
      voices_[v].start(s->frames, s->defaults.frequency, s->defaults.loop);
      voiceSample_[v] = sample;
      return handles_.next(v);
    }
    return -1;
  }
  void stopVoice(int32_t voice) override {
    if (PlayClock* c = clock(voice)) c->stop();
  }
  void pauseVoice(int32_t voice, bool paused) override {
    if (PlayClock* c = clock(voice)) c->setPaused(paused);
  }
  void setVoiceFrequency(int32_t voice, int32_t hertz) override {
    if (PlayClock* c = clock(voice)) c->setRate(hertz);
  }
  void setVoiceVolume(int32_t, int32_t) override {}
  void setVoicePan(int32_t, int32_t) override {}
  bool voicePlaying(int32_t voice) override {
    PlayClock* c = clock(voice);
    return c && c->playing();
  }
  std::unique_ptr<StreamPlayer> createPlayer(std::unique_ptr<PcmSource> source) override {
    if (!source) return nullptr;
    return std::make_unique<NullPlayer>(std::move(source));
  }

 private:
  // Null for a handle that handles_ gives no slot for, so each voice call then does nothing.
  PlayClock* clock(int32_t voice) {
    int slot = handles_.slotOf(voice);
    return slot >= 0 ? &voices_[slot] : nullptr;
  }
  SampleTable<NullSample> samples_;
  PlayClock voices_[kVoices];
  // Sample each voice last played, 0 for none.
  uint32_t voiceSample_[kVoices] = {};
  VoiceHandles handles_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullBackend() { return std::make_unique<NullBackend>(); }
