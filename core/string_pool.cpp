// The string pool: 24-byte StringObject nodes carved from registered 12288-byte blocks, kept on a live
// list and a FIFO free list, and their texts. Texts of up to 256 bytes (with the NUL) come from
// per-size free lists carved from registered chunks, so short temporaries cost no heap call at all;
// longer texts use the heap.
#include "core/string_pool.h"

#include "core/alloc_registry.h"
#include "core/string_pool_inline.h"

namespace stringpool {

char emptyText[1] = {0};
StringObject liveList{emptyText, 0, 0, 0, &liveList, &liveList};
StringObject freeList{emptyText, 0, 0, 0, &freeList, &freeList};
FreeText* smallFree[kSmallClasses] = {};
int32_t active = 0;

namespace {

constexpr size_t kNodesPerBlock = 512;
constexpr size_t kNodeBlockBytes = kNodesPerBlock * sizeof(StringObject);  // 12288
constexpr size_t kChunkBytes = 16384;

}  // namespace

size_t nodeBlocks = 0;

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

void refillNodes() {
  auto* block = static_cast<StringObject*>(coreAlloc(kNodeBlockBytes));
  ++nodeBlocks;
  for (size_t i = 0; i < kNodesPerBlock; ++i) {
    block[i].data = emptyText;
    block[i].reserved = kFreeMark;
    linkBefore(&block[i], &freeList);
  }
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

void appendString(StringObject* s, std::string_view text) { append(s, text.data(), text.size()); }

int32_t activeStringCount() { return active; }

void forEachLiveString(void (*f)(const StringObject*)) {
  for (StringObject* s = liveList.next; s != &liveList; s = s->next) f(s);
}

size_t stringPoolBlocks() { return nodeBlocks; }

void releaseAllStrings() {
  while (liveList.next != &liveList) release(liveList.next);
}

void resetStringPool() {
  liveList.next = liveList.prev = &liveList;
  freeList.next = freeList.prev = &freeList;
  for (auto& head : smallFree) head = nullptr;
  nodeBlocks = 0;
  active = 0;
}
