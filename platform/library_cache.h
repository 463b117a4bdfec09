// Leaving a run: the libraries that CallDLL loaded (platform/call_dll.cpp).
#pragma once

struct LibraryCache;

// Unloads every library that CallDLL loaded during the run and frees the cache.
void freeLibraryCache(LibraryCache* cache);
