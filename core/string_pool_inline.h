// The string pool's inner operations, inlined into the hot string helpers. Everything here is hidden
// inside the library, so the helpers reach the pool's state directly rather than through the
// interposable exported functions.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/strings.h"

#define KR_HIDDEN __attribute__((visibility("hidden")))

namespace stringpool {

struct FreeText {
  FreeText* next;
};

// Small texts come in classes of 16, 32, 64, 128 and 256 bytes (the NUL included).
constexpr uint32_t kSmallClasses = 5;
constexpr uint32_t kSmallMax = 256;
// Marks a node that is on the free list, so that releasing it a second time changes nothing.
constexpr uint32_t kFreeMark = 0xF4EEF4EEu;

extern KR_HIDDEN char emptyText[1];  // the shared text of every string without storage; never written
extern KR_HIDDEN StringObject liveList;
extern KR_HIDDEN StringObject freeList;
extern KR_HIDDEN FreeText* smallFree[kSmallClasses];
extern KR_HIDDEN int32_t active;
extern KR_HIDDEN size_t nodeBlocks;

KR_HIDDEN FreeText* refillClass(uint32_t c);
KR_HIDDEN void refillNodes();

inline uint32_t classOf(uint32_t bytes) {
  return bytes <= 16 ? 0 : 28 - static_cast<uint32_t>(__builtin_clz(bytes - 1));
}

inline void linkBefore(StringObject* node, StringObject* at) {
  node->prev = at->prev;
  node->next = at;
  at->prev->next = node;
  at->prev = node;
}

inline void unlink(StringObject* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

// Storage for `need` bytes (text and NUL); `capacity` receives the bytes actually owned.
inline char* allocText(size_t need, uint32_t& capacity) {
  if (need <= kSmallMax) {
    uint32_t c = classOf(static_cast<uint32_t>(need));
    FreeText* t = smallFree[c];
    if (!t) t = refillClass(c);
    smallFree[c] = t->next;
    capacity = 16u << c;
    return reinterpret_cast<char*>(t);
  }
  char* p = static_cast<char*>(std::malloc(need));
  if (!p) throw std::bad_alloc();
  capacity = static_cast<uint32_t>(need);
  return p;
}

inline void freeText(char* data, uint32_t capacity) {
  if (capacity == 0) return;
  if (capacity <= kSmallMax) {
    auto* t = reinterpret_cast<FreeText*>(data);
    uint32_t c = classOf(capacity);
    t->next = smallFree[c];
    smallFree[c] = t;
  } else {
    std::free(data);
  }
}

// memcpy for the short texts that dominate: fixed-size moves the compiler inlines, no library call.
inline void copyText(char* dst, const char* src, size_t n) {
  if (n >= 4 && n <= 16) {
    // Four words, the last two aligned to the end (they overlap the first two for short texts); only
    // 32-bit moves, so the routine needs no stack realignment.
    uint32_t w0, w1, w2, w3;
    size_t half = n >= 8 ? 4 : n - 4;
    std::memcpy(&w0, src, 4);
    std::memcpy(&w1, src + half, 4);
    std::memcpy(&w2, src + n - 4 - half, 4);
    std::memcpy(&w3, src + n - 4, 4);
    std::memcpy(dst, &w0, 4);
    std::memcpy(dst + half, &w1, 4);
    std::memcpy(dst + n - 4 - half, &w2, 4);
    std::memcpy(dst + n - 4, &w3, 4);
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
  } else {
    std::memcpy(dst, src, n);
  }
}

inline StringObject* make(const char* data, size_t size) {
  if (freeList.next == &freeList) refillNodes();
  char* text = emptyText;
  uint32_t capacity = 0;
  if (size) {
    if (size >= UINT32_MAX) throw std::bad_alloc();
    text = allocText(size + 1, capacity);
    copyText(text, data, size);
    text[size] = 0;
  }
  // Head of the free list to the tail of the live list.
  StringObject* s = freeList.next;
  unlink(s);
  linkBefore(s, &liveList);
  s->data = text;
  s->size = static_cast<uint32_t>(size);
  s->capacity = capacity;
  s->reserved = 0;
  ++active;
  return s;
}

inline void release(StringObject* s) {
  if (!s || s->reserved == kFreeMark) return;
  freeText(s->data, s->capacity);
  s->data = emptyText;
  s->size = 0;
  s->capacity = 0;
  s->reserved = kFreeMark;
  unlink(s);
  linkBefore(s, &freeList);
  --active;
}

inline void append(StringObject* s, const char* data, size_t n) {
  if (n == 0) return;
  size_t size = s->size;
  if (n >= UINT32_MAX - size) throw std::bad_alloc();
  size_t need = size + n + 1;
  if (need > s->capacity) {
    // data may lie inside s's own storage: copy it before the old storage goes.
    size_t want = need;
    if (s->capacity && want < size_t{s->capacity} * 2) want = size_t{s->capacity} * 2;
    uint32_t capacity;
    char* text = allocText(want, capacity);
    std::memcpy(text, s->data, size);
    std::memcpy(text + size, data, n);
    freeText(s->data, s->capacity);
    s->data = text;
    s->capacity = capacity;
  } else {
    copyText(s->data + size, data, n);
  }
  s->size = static_cast<uint32_t>(need - 1);
  s->data[s->size] = 0;
}

}  // namespace stringpool
