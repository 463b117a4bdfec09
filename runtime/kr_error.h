// The one way a running program ends early, and the run-time error routine.
#pragma once

// Thrown to end the running program. `message` is the error text (valid until the run is over) or null
// for a quiet end. It never crosses compiled code: the command thunks catch it and leave through the
// landing point of runProgram (see thunk.h).
struct krEx {
  const char* message;
};

// The debug flag of the current run; handle and range checks run only while it is set. Hidden inside
// the library, so the per-call fast paths of the commands read it without a lookup in the GOT.
extern __attribute__((visibility("hidden"))) bool debugMode;

// Reports `message` (if not null) to the run's error sink (error_sink.h), then throws krEx carrying it.
[[noreturn]] void raiseError(const char* message);

// The same for commands registered without a thunk (noexcept): reports `message`, then leaves the
// compiled code directly, as a thunk does after catching krEx.
[[noreturn, gnu::cold]] void raiseErrorDirect(const char* message) noexcept;

// Throws krEx with no message: the program ends quietly.
[[noreturn]] inline void endQuietly() { throw krEx{nullptr}; }
