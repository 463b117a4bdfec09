// Where the errors and debug lines of a run go. Any layer may report through these calls; the one
// sink of the run (the platform while a program runs) forwards them to the host's debugger. Without a
// sink they are dropped.
#pragma once

class ErrorSink {
 public:
  // The program ends with a run-time error showing `message`.
  virtual void runtimeError(const char* message) = 0;
  // One line for the debug log.
  virtual void debugLog(const char* text) = 0;

 protected:
  ~ErrorSink() = default;
};

// Installs the sink of the run (null removes it).
void setErrorSink(ErrorSink* sink);

void reportRuntimeError(const char* message);
void reportDebugLog(const char* text);
