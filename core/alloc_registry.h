// The allocation registry: every heap block the language core hands out for a run (string pool
// blocks, small-text chunks, object pools, arrays, vectors). Blocks carry an intrusive header that
// links them into one list, so entering and removing a block costs no extra allocation, and whatever
// is still registered when the program ends is freed in one sweep.
#pragma once
#include <cstddef>

// A zero-filled block of `bytes` bytes, entered in the registry. Throws std::bad_alloc when memory
// runs out (the command thunk turns that into an out-of-memory end of the program).
void* coreAlloc(size_t bytes);
// Removes the block from the registry and frees it; null does nothing.
void coreFree(void* block);
// Frees every block still registered and empties the registry.
void coreFreeAll();
// After a fault in compiled code: the blocks' headers sit next to memory the code writes and may have
// been overwritten, so until the next coreFreeAll no block is unlinked or freed; that call then only
// empties the registry and leaves the blocks to the process.
void coreAbandonAll();
// Number of blocks currently registered.
size_t coreBlockCount();
