// The host interface of the Krandle run-time.
//
// A host (an editor, a debugger, the `krandle run` tool) loads libkrandle.so, calls runtimeGetRuntime()
// and drives programs through the returned HostRuntime. Both interfaces below are bound by the order
// of their operations: a host compiled against this header calls them by position, so the order never
// changes and nothing is ever inserted between them.
#ifndef KRANDLE_HOST_H
#define KRANDLE_HOST_H

#include <cstdint>
#include <ostream>

namespace krandle {

// Implemented by the host; every call arrives on the thread that called HostRuntime::execute.
class Debugger {
 public:
  virtual void debugRun() = 0;                       // the program has been resumed
  virtual void debugStop() = 0;                      // the program has been suspended
  virtual void debugStmt(int a, int b) = 0;          // compiled debug code reached a statement
  virtual void debugEnter(int a, int b, int c) = 0;  // ... entered a function
  virtual void debugLeave() = 0;                     // ... left it
  virtual void debugInfo(const char* message) = 0;   // the program ended with an informational message
  virtual void debugError(const char* message) = 0;  // the program ended with a run-time error
  virtual void debugLog(const char* text) = 0;       // DebugLog text, failed page flips
  virtual int debugSys(void* data) = 0;              // reserved; the run-time never calls it

 protected:
  ~Debugger() = default;
};

// The run-time as a host sees it. One process-wide object.
class HostRuntime {
 public:
  virtual int version() = 0;          // 173
  virtual const char* nextSym() = 0;  // next declaration text, or null at the end
  // Address of that very declaration, or -1 (an int in the i386 build, pointer-sized in native ones).
  virtual intptr_t symValue(const char* declaration) = 0;
  virtual void setInstance(void* instance) = 0;
  virtual void clearSyms() = 0;
  // Runs compiled code: `code` is its entry, `args` the argument string, `debug` the debug flag,
  // `flags` bit 0 = topmost window, bit 1 = a single space as window title.
  virtual void execute(void (*code)(), const char* args, Debugger* debugger, bool debug, int flags) = 0;
  virtual void asyncStop() = 0;  // safe from any thread
  virtual void asyncRun() = 0;   // safe from any thread
  virtual void asyncEnd() = 0;   // safe from any thread
  virtual void checkMem(std::ostream& out) = 0;

 protected:
  ~HostRuntime() = default;
};

}  // namespace krandle

extern "C" __attribute__((visibility("default"))) krandle::HostRuntime* runtimeGetRuntime();

#endif
