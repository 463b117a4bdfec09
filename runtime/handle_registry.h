// Handles of run-time objects, and the registry of the live ones of one kind.
//
// A handle in the language (an image, a bank, a stream, a timer...) is a 32-bit id that the kind's
// HandleRegistry hands out: a slot of its table and that slot's generation. The id is stored in the
// object (Handled), so both directions cost O(1): a handle is looked up with a bounds check, a load and
// a compare. Freeing an object bumps its slot's generation, so its handle, and any made-up number,
// names nothing afterwards; 0 never names anything. Each kind's commands decide what a handle that
// names nothing does (their error, or nothing).
//
//   HandleRegistry<Bank> banks;                      // Bank derives from Handled
//   int32_t handle = banks.add(b);                   // when made
//   Bank* b = banks.checked(handle, "Bank does not exist");  // the error in every mode
//   Bank* b = banks.find(handle);                    // null when it names no live bank
//   if (banks.remove(b)) delete b;                   // freeing: anything not live is ignored
//   banks.clear([](Bank* b) { delete b; });          // at the end of the run
//
// An id is slot << 11 | generation, always positive. Slot 0 is never used, so 0 and every number
// below 2048 name nothing. A freed slot is taken again only once kReuseDelay slots wait for reuse,
// oldest first, so a stale handle comes back to life only after millions of frees of its kind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <new>
#include <vector>

#include "runtime/kr_error.h"

// Base of every object that a handle names: the id its registry gave it (0 while it has none).
struct Handled {
  int32_t handleId = 0;
};

// The handle of an object (0 for none).
inline int32_t handleOf(const Handled* object) { return object ? object->handleId : 0; }

// The generation a new registry starts from: one more for each registry made in the process, starting
// at 1. So a handle of an earlier registry (a display that was closed) names nothing in a later one, the
// first handles of two kinds differ, and a round number (a multiple of 2048) names nothing at first.
inline uint32_t nextRegistrySeed() {
  static uint32_t seed = 0;
  return ++seed;
}

template <typename T>
class HandleRegistry {
 public:
  static constexpr unsigned kGenerationBits = 11;
  static constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
  static constexpr uint32_t kMaxSlots = 1u << (31 - kGenerationBits);
  static constexpr size_t kReuseDelay = 1024;

  HandleRegistry() : firstGeneration_(nextRegistrySeed() & kGenerationMask), slots_(1) {}
  HandleRegistry(const HandleRegistry&) = delete;
  HandleRegistry& operator=(const HandleRegistry&) = delete;

  // Gives the object an id and lists it as live; returns the id. Throws std::bad_alloc when the table
  // is full (a million live objects of the kind).
  int32_t add(T* object) {
    uint32_t slot;
    if (waiting_.size() > kReuseDelay) {
      slot = waiting_.front();
      waiting_.pop_front();
    } else {
      if (slots_.size() >= kMaxSlots) throw std::bad_alloc();
      slot = static_cast<uint32_t>(slots_.size());
      slots_.push_back({nullptr, slot << kGenerationBits | firstGeneration_});
    }
    Slot& s = slots_[slot];
    s.object = object;
    if (slot < scanFrom_) scanFrom_ = slot;
    object->handleId = static_cast<int32_t>(s.id);
    ++live_;
    return object->handleId;
  }

  // Returns whether the object was live (and is now removed); its handle names nothing from now on.
  // remove and contains read the object's id: pass null or an object that still exists.
  bool remove(const T* object) {
    if (!contains(object)) return false;
    const uint32_t id = static_cast<uint32_t>(object->handleId);
    const uint32_t slot = id >> kGenerationBits;
    slots_[slot] = {nullptr, slot << kGenerationBits | ((id + 1) & kGenerationMask)};
    const_cast<T*>(object)->handleId = 0;
    waiting_.push_back(slot);
    --live_;
    return true;
  }

  bool contains(const T* object) const {
    return object && object->handleId && find(object->handleId) == object;
  }

  // The live object a handle names, or null.
  T* find(int32_t handle) const {
    const uint32_t id = static_cast<uint32_t>(handle);
    const uint32_t slot = id >> kGenerationBits;
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.id == id ? s.object : nullptr;
  }

  // The live object a handle names; raises `error` when there is none.
  T* checked(int32_t handle, const char* error) const {
    T* object = find(handle);
    if (!object) [[unlikely]]
      raiseError(error);
    return object;
  }

  // Empties the registry, passing each object that was live to `destroy` (lowest slot first).
  template <typename Destroy>
  void clear(Destroy destroy) {
    while (T* object = any()) {
      remove(object);
      destroy(object);
    }
  }

  bool empty() const { return live_ == 0; }
  size_t size() const { return live_; }
  // Some live object (the one in the lowest slot); null when none is. Emptying a registry this way
  // costs one pass over the table: the scan resumes where the last one stopped.
  T* any() const {
    if (live_ == 0) return nullptr;
    for (; scanFrom_ < slots_.size(); ++scanFrom_)
      if (slots_[scanFrom_].object) return slots_[scanFrom_].object;
    return nullptr;
  }

 private:
  struct Slot {
    T* object;    // null while free
    uint32_t id;  // the id that names this slot's object (or its next one, while free)
  };

  uint32_t firstGeneration_;
  std::vector<Slot> slots_;       // slot 0 is never used
  std::deque<uint32_t> waiting_;  // freed slots, oldest first
  size_t live_ = 0;
  mutable size_t scanFrom_ = 1;  // no live object lies below this slot
};
