// Calling compiled code, and the landing point through which it is left.
#pragma once
#include <cstdint>

// How a call into compiled code ended.
enum class CodeExit { Returned, Left, Fault };

// Calls `code` with the landing point armed. A krEx stopped by a thunk, or a hardware fault, comes back
// here through siglongjmp. A fault has been reported through runtimeError when this returns.
CodeExit callCompiledCode(void (*code)());

// True while compiled code is running on this thread's landing point: a debugger called now (a debug
// hook, a run-time error raised by a command) is called from inside it, so its frames are still there.
// False once a hardware fault has left them.
bool insideCompiledCode();
// The lowest address of the running program's stack (its thread's), or 0 when unknown.
uintptr_t programStackLow();

// Installs the fault handlers (with an alternate signal stack) for the calling thread, and removes them.
class FaultHandlers {
 public:
  FaultHandlers();
  ~FaultHandlers();
  FaultHandlers(const FaultHandlers&) = delete;
  FaultHandlers& operator=(const FaultHandlers&) = delete;
};
