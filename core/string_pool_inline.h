// The string pool's inner operations, inlined into the hot string helpers. Everything here is hidden
// inside the library, so the helpers reach the pool's state directly rather than through the
// interposable exported functions.
//
// Text storage: every node owns a 16-byte home slot (its address sits in the node's `reserved` word
// for the node's whole life), which holds any text of up to 15 bytes. Short temporaries therefore cost
// no storage lookup at all. Longer texts come from per-size free lists of 32 to 256 bytes carved from
// registered chunks, and texts beyond that from the heap. A node on the free list points at the
// shared empty text, which no live node ever does; that is how a second release is recognised.
//
// The fast paths below handle texts in home slots without any call; every other case goes to an
// out-of-line general form, which keeps the inlined code small.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/strings.h"

#define KR_HIDDEN __attribute__((visibility("hidden")))
#define KR_INLINE __attribute__((always_inline)) inline

namespace stringpool {

struct FreeText {
  FreeText* next;
};

constexpr uint32_t kHomeBytes = 16;  // a node's own slot: texts of up to 15 bytes and their NUL
// Texts beyond a home slot come in classes of 32, 64, 128 and 256 bytes (the NUL included); the class
// index is that of the size, so class 0 (16 bytes) stays unused.
constexpr uint32_t kSmallClasses = 5;
constexpr uint32_t kSmallMax = 256;

// The pool's whole state in one place, so the helpers reach all of it from one base address.
struct Pool {
  StringObject live;  // sentinel of the live list, oldest first
  StringObject free;  // sentinel of the free list, taken from the head, returned to the tail
  FreeText* smallFree[kSmallClasses];
  int32_t active;
  size_t nodeBlocks;
};

extern KR_HIDDEN char emptyText[1];  // the text of free nodes and sentinels; never written
extern KR_HIDDEN Pool pool;

KR_HIDDEN FreeText* refillClass(uint32_t c);
KR_HIDDEN void refillNodes();
// The general forms of make, release and append, for every case the fast paths leave out.
KR_HIDDEN StringObject* makeSlow(const char* data, size_t size);
KR_HIDDEN void releaseSlow(StringObject* s);
KR_HIDDEN void appendSlow(StringObject* s, const char* data, size_t n);

KR_INLINE char* homeOf(const StringObject* s) { return reinterpret_cast<char*>(s->reserved); }
// Live and holding its text in its home slot: the case every fast path handles.
KR_INLINE bool atHome(const StringObject* s) { return s->data == homeOf(s); }

inline uint32_t classOf(uint32_t bytes) {
  return bytes <= 16 ? 0 : 28 - static_cast<uint32_t>(__builtin_clz(bytes - 1));
}

KR_INLINE void linkBefore(StringObject* node, StringObject* at) {
  node->prev = at->prev;
  node->next = at;
  at->prev->next = node;
  at->prev = node;
}

KR_INLINE void unlink(StringObject* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

// Storage for `need` bytes (text and NUL); `capacity` receives the bytes actually owned.
inline char* allocText(size_t need, uint32_t& capacity) {
  if (need <= kSmallMax) {
    uint32_t c = classOf(static_cast<uint32_t>(need));
    FreeText* t = pool.smallFree[c];
    if (!t) t = refillClass(c);
    pool.smallFree[c] = t->next;
    capacity = 16u << c;
    return reinterpret_cast<char*>(t);
  }
  char* p = static_cast<char*>(std::malloc(need));
  if (!p) throw std::bad_alloc();
  capacity = static_cast<uint32_t>(need);
  return p;
}

inline void freeText(char* data, uint32_t capacity) {
  if (capacity <= kSmallMax) {
    auto* t = reinterpret_cast<FreeText*>(data);
    uint32_t c = classOf(capacity);
    t->next = pool.smallFree[c];
    pool.smallFree[c] = t;
  } else {
    std::free(data);
  }
}

// Gives back the storage of a live node's text unless it is the node's home slot.
inline void dropText(StringObject* s) {
  if (!atHome(s)) freeText(s->data, s->capacity);
}

// memcpy for the short texts that dominate: fixed-size moves the compiler inlines, no library call.
KR_INLINE void copyShort(char* dst, const char* src, size_t n) {
  if (n >= 4) {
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
  } else {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Any length; texts of up to 16 bytes without a library call.
inline void copyText(char* dst, const char* src, size_t n) {
  if (n <= 16)
    copyShort(dst, src, n);
  else
    std::memcpy(dst, src, n);
}

// Moves s, the head of the free list, to the tail of the live list.
KR_INLINE StringObject* takeNode(StringObject* s) {
  pool.free.next = s->next;
  s->next->prev = &pool.free;
  linkBefore(s, &pool.live);
  ++pool.active;
  return s;
}

// A live node's text is gone: back to the tail of the free list.
KR_INLINE void giveNode(StringObject* s) {
  s->data = emptyText;
  s->size = 0;
  s->capacity = 0;
  unlink(s);
  linkBefore(s, &pool.free);
  --pool.active;
}

// A node just taken, given its text (NUL-terminated already).
KR_INLINE StringObject* holding(StringObject* s, char* text, size_t size, uint32_t capacity) {
  s->data = text;
  s->size = static_cast<uint32_t>(size);
  s->capacity = capacity;
  return s;
}

// A new string holding a copy of `size` bytes at `data`.
KR_INLINE StringObject* make(const char* data, size_t size) {
  if (pool.free.next == &pool.free || size >= kHomeBytes) return makeSlow(data, size);
  StringObject* s = takeNode(pool.free.next);
  char* text = homeOf(s);
  copyShort(text, data, size);
  text[size] = 0;
  return holding(s, text, size, kHomeBytes);
}

KR_INLINE void release(StringObject* s) {
  if (s && atHome(s)) {
    giveNode(s);
  } else if (s && s->data != emptyText && s->capacity <= kSmallMax) {
    freeText(s->data, s->capacity);  // a small-text class: no call
    giveNode(s);
  } else {
    releaseSlow(s);
  }
}

// Appends n bytes to s; data may lie inside s's own text.
KR_INLINE void append(StringObject* s, const char* data, size_t n) {
  size_t size = s->size;
  if (n > kHomeBytes || n >= s->capacity - size) return appendSlow(s, data, n);
  copyShort(s->data + size, data, n);
  s->size = static_cast<uint32_t>(size + n);
  s->data[size + n] = 0;
}

}  // namespace stringpool
