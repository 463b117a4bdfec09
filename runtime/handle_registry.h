// Handles of run-time objects, and the set of live ones.
//
// A handle in the language (an image, a bank, a stream, a timer...) is the object's address as a 32-bit
// integer: handleToPointer and pointerToHandle are the one way to convert. A HandleRegistry lists the
// live objects of one kind so that debug mode can tell a live handle from a stale or made-up one, and so
// that whatever the program leaves open is freed when the run ends.
//
//   HandleRegistry<Bank> banks;
//   banks.add(b);                                      // when made
//   Bank* b = banks.checked(handle, "Bank does not exist");  // checked in debug mode, else trusted
//   if (banks.remove(b)) delete b;                     // freeing: anything not live is ignored
//   banks.clear([](Bank* b) { delete b; });            // at the end of the run
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>

#include "runtime/kr_error.h"

template <typename T>
inline T* handleToPointer(int32_t handle) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle)));
}
inline int32_t pointerToHandle(const void* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
}

template <typename T>
class HandleRegistry {
 public:
  void add(T* object) { live_.insert(object); }
  // Returns whether the object was live (and is now removed).
  bool remove(const T* object) { return live_.erase(const_cast<T*>(object)) != 0; }
  bool contains(const T* object) const { return live_.count(const_cast<T*>(object)) != 0; }

  // The object behind a handle argument. In debug mode a handle that is not live raises `error`;
  // otherwise the handle is trusted (the per-call cost stays one conversion).
  T* checked(int32_t handle, const char* error) const {
    T* object = handleToPointer<T>(handle);
    if (debugMode && !contains(object)) raiseError(error);
    return object;
  }

  // Empties the registry, passing each object that was live to `destroy`.
  template <typename Destroy>
  void clear(Destroy destroy) {
    while (!live_.empty()) {
      T* object = *live_.begin();
      live_.erase(live_.begin());
      destroy(object);
    }
  }

  bool empty() const { return live_.empty(); }
  size_t size() const { return live_.size(); }
  // Some live object (the lowest address); null when none is.
  T* any() const { return live_.empty() ? nullptr : *live_.begin(); }
  auto begin() const { return live_.begin(); }
  auto end() const { return live_.end(); }

 private:
  std::set<T*> live_;
};
