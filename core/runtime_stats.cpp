// RuntimeStats: the leak report on standard error, flushed line by line. It makes no strings, so it
// does not change the counts it prints.
#include <cstdio>

#include "core/core_routines.h"
#include "core/objects.h"
#include "core/string_pool.h"

void runtimeStats() noexcept {
  std::fprintf(stderr, "Active strings:%d\n", static_cast<int>(activeStringCount()));
  std::fflush(stderr);
  std::fprintf(stderr, "Active objects:%d\n", static_cast<int>(activeObjects));
  std::fflush(stderr);
  std::fprintf(stderr, "Unreleased Objects:%d\n", static_cast<int>(unreleasedObjects));
  std::fflush(stderr);
  forEachLiveString([](const StringObject* s) {
    std::fprintf(stderr, "string@%08X\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(s)));
    std::fflush(stderr);
  });
}
