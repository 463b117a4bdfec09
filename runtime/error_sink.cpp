// The run's error sink, and the routines that end a program with an error.
#include "runtime/error_sink.h"

#include "runtime/kr_error.h"
#include "runtime/thunk.h"

namespace {
ErrorSink* sink = nullptr;
}  // namespace

bool debugMode = false;

void setErrorSink(ErrorSink* s) { sink = s; }

void reportRuntimeError(const char* message) {
  if (sink) sink->runtimeError(message);
}

void reportDebugLog(const char* text) {
  if (sink) sink->debugLog(text);
}

void raiseError(const char* message) {
  if (message) reportRuntimeError(message);
  throw krEx{message};
}

void raiseErrorDirect(const char* message) noexcept {
  if (message) reportRuntimeError(message);
  leaveCompiledCode(ThunkExit::KrEx, message);
}
