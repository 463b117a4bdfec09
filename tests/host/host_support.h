// Helpers shared by the host tests: a debugger that records what a run tells it, and the routines of
// the run-time found by their declarations, the way a host that links its own code finds them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace host_test {

// Records "run", "stop", "info:TEXT", "error:TEXT" and "log:TEXT" in the order the run reports them.
struct RecordingDebugger : QuietDebugger {
  std::vector<std::string> events;
  void debugRun() override { events.push_back("run"); }
  void debugStop() override { events.push_back("stop"); }
  void debugInfo(const char* m) override { events.push_back(std::string("info:") + m); }
  void debugError(const char* m) override { events.push_back(std::string("error:") + m); }
  void debugLog(const char* t) override { events.push_back(std::string("log:") + t); }
};

// Stores to address 0 so that the processor faults, as compiled code with a bad pointer would. The
// store is machine code: in C++ it would be undefined behaviour, which the sanitizers stop at first.
inline void storeToAddressZero() { asm volatile("movl $1, 0" ::: "memory"); }

// Address registered under that declaration, from one enumeration through the host interface; 0 if
// nothing is registered under it.
inline uintptr_t routineAddress(const char* declaration) {
  static const std::map<std::string, uintptr_t> table = [] {
    std::map<std::string, uintptr_t> t;
    krandle::HostRuntime* rt = runtimeGetRuntime();
    rt->clearSyms();
    while (const char* d = rt->nextSym()) t[d] = static_cast<uintptr_t>(rt->symValue(d));
    return t;
  }();
  auto it = table.find(declaration);
  return it == table.end() ? 0 : it->second;
}

// The routine registered under that declaration as a callable of type F; a declaration that nothing
// is registered under fails the test and stops the program rather than calling address 0.
template <typename F>
F* routine(const char* declaration) {
  uintptr_t a = routineAddress(declaration);
  if (!a) {
    ADD_FAILURE() << "not registered: " << declaration;
    std::abort();
  }
  return reinterpret_cast<F*>(a);
}

}  // namespace host_test
