// Placeholder until CallDLL's library cache exists (delete this file then).
#include "platform/device_hooks.h"

void freeLibraryCache(LibraryCache*) {}
