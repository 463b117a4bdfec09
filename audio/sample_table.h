// The samples a backend holds, by id, each with its playback defaults and whatever the backend keeps
// for it (an OpenAL buffer, a frame count). Ids start at 1 and are never reused in a run.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "audio/audio_backend.h"

template <typename Sample>  // Sample has a `SampleDefaults defaults` member
class SampleTable {
 public:
  uint32_t add(Sample s) {
    uint32_t id = ++last_;
    samples_.emplace(id, std::move(s));
    return id;
  }
  Sample* find(uint32_t id) {
    auto it = samples_.find(id);
    return it == samples_.end() ? nullptr : &it->second;
  }
  bool erase(uint32_t id) { return samples_.erase(id) != 0; }
  SampleDefaults defaults(uint32_t id) {
    Sample* s = find(id);
    return s ? s->defaults : SampleDefaults{};
  }
  void setDefaults(uint32_t id, const SampleDefaults& d) {
    if (Sample* s = find(id)) s->defaults = d;
  }
  template <typename F>
  void forEach(F f) {
    for (auto& entry : samples_) f(entry.second);
  }

 private:
  std::unordered_map<uint32_t, Sample> samples_;
  uint32_t last_ = 0;
};
