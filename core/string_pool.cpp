// The string pool: 24-byte StringObject nodes carved from registered 12288-byte blocks, kept on a live
// list and a FIFO free list, and their texts. Texts of up to 256 bytes (with the NUL) come from
// per-size free lists carved from registered chunks, so short temporaries cost no heap call at all;
// longer texts use the heap.
#include "core/string_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/alloc_registry.h"

int32_t activeStrings = 0;

namespace {

char emptyText[1] = {0};  // the shared text of every string without storage; never written

// Marks a node that is on the free list, so that releasing it a second time changes nothing.
constexpr uint32_t kFreeMark = 0xF4EEF4EEu;

constexpr size_t kNodesPerBlock = 512;
constexpr size_t kNodeBlockBytes = kNodesPerBlock * sizeof(StringObject);  // 12288

StringObject liveList{emptyText, 0, 0, 0, &liveList, &liveList};
StringObject freeList{emptyText, 0, 0, 0, &freeList, &freeList};
size_t nodeBlocks = 0;

// Small texts: classes of 16, 32, 64, 128 and 256 bytes.
constexpr uint32_t kSmallClasses = 5;
constexpr uint32_t kSmallMax = 256;
constexpr size_t kChunkBytes = 16384;
struct FreeText {
  FreeText* next;
};
FreeText* smallFree[kSmallClasses] = {};

inline uint32_t classOf(uint32_t bytes) { return bytes <= 16 ? 0 : 28 - static_cast<uint32_t>(__builtin_clz(bytes - 1)); }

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

FreeText* refillClass(uint32_t c) {
  size_t size = size_t{16} << c;
  char* chunk = static_cast<char*>(coreAlloc(kChunkBytes));
  FreeText* head = nullptr;
  for (size_t off = kChunkBytes; off >= size; off -= size) {
    auto* t = reinterpret_cast<FreeText*>(chunk + off - size);
    t->next = head;
    head = t;
  }
  smallFree[c] = head;
  return head;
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

void refillNodes() {
  auto* block = static_cast<StringObject*>(coreAlloc(kNodeBlockBytes));
  ++nodeBlocks;
  for (size_t i = 0; i < kNodesPerBlock; ++i) {
    block[i].data = emptyText;
    block[i].reserved = kFreeMark;
    linkBefore(&block[i], &freeList);
  }
}

// Moves the head of the free list to the tail of the live list. The free list must not be empty.
inline StringObject* takeNode(char* data, uint32_t size, uint32_t capacity) {
  StringObject* s = freeList.next;
  unlink(s);
  linkBefore(s, &liveList);
  s->data = data;
  s->size = size;
  s->capacity = capacity;
  s->reserved = 0;
  ++activeStrings;
  return s;
}

}  // namespace

StringObject* newString(const char* data, size_t size) {
  if (freeList.next == &freeList) refillNodes();
  if (size == 0) return takeNode(emptyText, 0, 0);
  if (size >= UINT32_MAX) throw std::bad_alloc();
  uint32_t capacity;
  char* text = allocText(size + 1, capacity);
  std::memcpy(text, data, size);
  text[size] = 0;
  return takeNode(text, static_cast<uint32_t>(size), capacity);
}

StringObject* newString() { return newString(nullptr, 0); }
StringObject* newString(const char* text) { return newString(text, std::strlen(text)); }
StringObject* newString(std::string_view text) { return newString(text.data(), text.size()); }

void releaseString(StringObject* s) {
  if (!s || s->reserved == kFreeMark) return;
  freeText(s->data, s->capacity);
  s->data = emptyText;
  s->size = 0;
  s->capacity = 0;
  s->reserved = kFreeMark;
  unlink(s);
  linkBefore(s, &freeList);
  --activeStrings;
}

void assignString(StringObject* s, std::string_view text) {
  if (text.size() >= UINT32_MAX) throw std::bad_alloc();
  if (text.empty()) {
    s->size = 0;
    if (s->capacity) s->data[0] = 0;
    return;
  }
  if (text.size() + 1 > s->capacity) {
    // New storage first: text may point into the old one.
    uint32_t capacity;
    char* data = allocText(text.size() + 1, capacity);
    std::memcpy(data, text.data(), text.size());
    freeText(s->data, s->capacity);
    s->data = data;
    s->capacity = capacity;
  } else {
    std::memmove(s->data, text.data(), text.size());
  }
  s->size = static_cast<uint32_t>(text.size());
  s->data[s->size] = 0;
}

void appendString(StringObject* s, std::string_view text) {
  if (text.empty()) return;
  size_t size = s->size;
  if (text.size() >= UINT32_MAX - size) throw std::bad_alloc();
  size_t need = size + text.size() + 1;
  if (need > s->capacity) {
    // text may lie inside s's own storage: copy it before the old storage goes.
    uint32_t capacity;
    size_t want = need;
    if (s->capacity && want < size_t{s->capacity} * 2) want = size_t{s->capacity} * 2;
    char* data = allocText(want, capacity);
    std::memcpy(data, s->data, size);
    std::memcpy(data + size, text.data(), text.size());
    freeText(s->data, s->capacity);
    s->data = data;
    s->capacity = capacity;
  } else {
    std::memcpy(s->data + size, text.data(), text.size());
  }
  s->size = static_cast<uint32_t>(need - 1);
  s->data[s->size] = 0;
}

void forEachLiveString(void (*f)(const StringObject*)) {
  for (StringObject* s = liveList.next; s != &liveList; s = s->next) f(s);
}

size_t stringPoolBlocks() { return nodeBlocks; }

void releaseAllStrings() {
  while (liveList.next != &liveList) releaseString(liveList.next);
}

void resetStringPool() {
  liveList.next = liveList.prev = &liveList;
  freeList.next = freeList.prev = &freeList;
  for (auto& head : smallFree) head = nullptr;
  nodeBlocks = 0;
  activeStrings = 0;
}
