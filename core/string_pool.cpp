// The string pool: StringObject nodes carved from registered blocks of 512, kept on a live
// list and a FIFO free list, and their texts. Each node block comes with a registered block of 16-byte
// home slots, one per node, for texts of up to 15 bytes; texts of up to 256 bytes (with the NUL) come
// from per-size free lists carved from registered chunks, so short temporaries cost no heap call at
// all; longer texts use the heap.
#include "core/string_pool.h"

#include "core/alloc_registry.h"
#include "core/string_pool_inline.h"

namespace stringpool {

char emptyText[1] = {0};
Pool pool{
    {emptyText, 0, 0, 0, &pool.live, &pool.live}, {emptyText, 0, 0, 0, &pool.free, &pool.free}, {}, 0, 0};

namespace {

constexpr size_t kNodesPerBlock = 512;
constexpr size_t kNodeBlockBytes = kNodesPerBlock * sizeof(StringObject);  // 12288
constexpr size_t kChunkBytes = 16384;

}  // namespace

FreeText* refillClass(uint32_t c) {
  size_t size = size_t{16} << c;
  char* chunk = static_cast<char*>(coreAlloc(kChunkBytes));
  FreeText* head = nullptr;
  for (size_t off = kChunkBytes; off >= size; off -= size) {
    auto* t = reinterpret_cast<FreeText*>(chunk + off - size);
    t->next = head;
    head = t;
  }
  pool.smallFree[c] = head;
  return head;
}

void refillNodes() {
  auto* block = static_cast<StringObject*>(coreAlloc(kNodeBlockBytes));
  char* homes = static_cast<char*>(coreAlloc(kNodesPerBlock * kHomeBytes));
  ++pool.nodeBlocks;
  for (size_t i = 0; i < kNodesPerBlock; ++i) {
    block[i].data = emptyText;
    block[i].reserved = reinterpret_cast<uintptr_t>(homes + i * kHomeBytes);
    linkBefore(&block[i], &pool.free);
  }
}

StringObject* makeSlow(const char* data, size_t size) {
  if (size >= UINT32_MAX) throw std::bad_alloc();
  if (pool.free.next == &pool.free) refillNodes();
  if (size < kHomeBytes) return make(data, size);
  // The text's storage before the node leaves the free list, so that running out of memory leaves
  // the lists as they were.
  uint32_t capacity;
  char* text = allocText(size + 1, capacity);
  std::memcpy(text, data, size);
  text[size] = 0;
  return holding(takeNode(pool.free.next), text, size, capacity);
}

void releaseSlow(StringObject* s) {
  if (!s || s->data == emptyText) return;  // null, or already on the free list
  dropText(s);
  giveNode(s);
}

void appendSlow(StringObject* s, const char* data, size_t n) {
  if (n == 0) return;
  size_t size = s->size;
  if (n >= UINT32_MAX - size) throw std::bad_alloc();
  size_t need = size + n + 1;
  if (need > s->capacity) {
    // data may lie inside s's own storage: copy it before the old storage goes.
    size_t want = need;
    if (want < size_t{s->capacity} * 2) want = size_t{s->capacity} * 2;
    uint32_t capacity;
    char* text = allocText(want, capacity);
    std::memcpy(text, s->data, size);
    std::memcpy(text + size, data, n);
    dropText(s);
    s->data = text;
    s->capacity = capacity;
  } else {
    copyText(s->data + size, data, n);
  }
  s->size = static_cast<uint32_t>(need - 1);
  s->data[s->size] = 0;
}

}  // namespace stringpool

using namespace stringpool;

StringObject* newString(const char* data, size_t size) { return make(data, size); }
StringObject* newString() { return make(nullptr, 0); }
StringObject* newString(const char* text) { return make(text, std::strlen(text)); }
StringObject* newString(std::string_view text) { return make(text.data(), text.size()); }

void releaseString(StringObject* s) { release(s); }

void assignString(StringObject* s, std::string_view text) {
  if (text.size() >= UINT32_MAX) throw std::bad_alloc();
  if (text.size() + 1 > s->capacity) {
    // New storage first: text may point into the old one.
    uint32_t capacity;
    char* data = allocText(text.size() + 1, capacity);
    std::memcpy(data, text.data(), text.size());
    dropText(s);
    s->data = data;
    s->capacity = capacity;
  } else if (!text.empty()) {
    std::memmove(s->data, text.data(), text.size());
  }
  s->size = static_cast<uint32_t>(text.size());
  s->data[s->size] = 0;
}

void appendString(StringObject* s, std::string_view text) { append(s, text.data(), text.size()); }

int32_t activeStringCount() { return pool.active; }

void forEachLiveString(void (*f)(const StringObject*)) {
  for (StringObject* s = pool.live.next; s != &pool.live; s = s->next) f(s);
}

size_t stringPoolBlocks() { return pool.nodeBlocks; }

void releaseAllStrings() {
  while (pool.live.next != &pool.live) release(pool.live.next);
}

void abandonLiveStrings() { resetStringPool(); }

void resetStringPool() {
  pool.live.next = pool.live.prev = &pool.live;
  pool.free.next = pool.free.prev = &pool.free;
  for (auto& head : pool.smallFree) head = nullptr;
  pool.nodeBlocks = 0;
  pool.active = 0;
}
