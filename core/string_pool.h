// The string pool's run state, for the parts of the core that report on it or reset it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/strings.h"

// Strings made and not yet released.
int32_t activeStringCount();

// Calls f for every live string, oldest first.
void forEachLiveString(void (*f)(const StringObject*));

// Node blocks allocated since the pool was last reset.
size_t stringPoolBlocks();

// End of a run: releases every live string, oldest first. The pool's blocks stay registered (the
// caller frees the registry afterwards and then calls resetStringPool).
void releaseAllStrings();

// After a fault in compiled code: forgets the live strings without walking them, as their links may
// have been overwritten (walking them would write through whatever the code left there). Their nodes
// go with the registry's blocks; texts of their own are left to the process.
void abandonLiveStrings();

// Empties both lists, the small-text free lists and the counters; the blocks they pointed into must
// already be gone from the allocation registry.
void resetStringPool();
