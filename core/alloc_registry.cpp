// The allocation registry (see alloc_registry.h).
#include "core/alloc_registry.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Sits in front of every registered block; 16 bytes keep the block itself 16-byte aligned.
struct alignas(16) BlockHeader {
  BlockHeader* next;
  BlockHeader* prev;
};

BlockHeader registry{&registry, &registry};
size_t blockCount = 0;
bool abandoned = false;  // see coreAbandonAll
// Blocks left by runs that faulted, chained through their last headers: kept reachable, as they are
// given up on purpose, not lost.
BlockHeader* abandonedBlocks = nullptr;

}  // namespace

void* coreAlloc(size_t bytes) {
  if (bytes > SIZE_MAX - sizeof(BlockHeader)) throw std::bad_alloc();
  auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
  if (!h) throw std::bad_alloc();
  h->prev = registry.prev;
  h->next = &registry;
  registry.prev->next = h;
  registry.prev = h;
  ++blockCount;
  return h + 1;
}

void coreFree(void* block) {
  if (!block || abandoned) return;
  BlockHeader* h = static_cast<BlockHeader*>(block) - 1;
  h->prev->next = h->next;
  h->next->prev = h->prev;
  --blockCount;
  std::free(h);
}

void coreFreeAll() {
  if (abandoned && registry.next != &registry) {
    registry.prev->next = abandonedBlocks;
    abandonedBlocks = registry.next;
  }
  BlockHeader* h = abandoned ? &registry : registry.next;
  while (h != &registry) {
    BlockHeader* next = h->next;
    std::free(h);
    h = next;
  }
  registry.next = registry.prev = &registry;
  blockCount = 0;
  abandoned = false;
}

void coreAbandonAll() { abandoned = true; }

size_t coreBlockCount() { return blockCount; }
