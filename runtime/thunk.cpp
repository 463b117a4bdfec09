// The thunks' way out of compiled code, installed by the host that called it.
#include "runtime/thunk.h"

#include <cstdio>
#include <cstdlib>

namespace {
CompiledCodeExit installedExit = nullptr;
}  // namespace

void setCompiledCodeExit(CompiledCodeExit exit) { installedExit = exit; }

void leaveCompiledCode(ThunkExit how, const char* message) {
  if (installedExit) installedExit(how, message);
  std::fprintf(stderr, "krandle: a run-time routine failed outside a running program\n");
  std::abort();
}
