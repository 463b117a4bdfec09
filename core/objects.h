// The object part of the core's run state, for statistics and for the start and end of a run.
#pragma once
#include <cstdint>

#include "core/core_routines.h"

// Objects created and not deleted; records not yet back on a free list.
extern int32_t activeObjects;
extern int32_t unreleasedObjects;

// Removes the object's handle (if it has one) from both handle tables.
void forgetHandle(ObjectRecord* obj);
// Empties the handle tables and restarts the handle counter.
void resetHandles();

// End of a run: puts the list sentinels of every type that received records back to the empty state,
// since the compiler's type descriptors outlive the run and its record pools. The same code can then
// run again.
void forgetObjectTypes();
