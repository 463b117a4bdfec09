// Enumeration of the registered symbols (also the HostRuntime's registry operations).
#pragma once
#include <cstdint>

// Next declaration text, or null at the end (which also empties the registry). The first call after
// the registry was emptied runs the registration walk.
const char* nextSym();
// Address registered for that very declaration pointer, or -1.
intptr_t symValue(const char* declaration);
// Empties the registry and its cursor.
void clearSyms();
