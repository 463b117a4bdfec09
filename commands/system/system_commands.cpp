// The system commands every program has, and the debug hooks of code compiled for debugging. They are
// the first registrations of every walk, in this fixed order.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/strings.h"
#include "platform/platform_runtime.h"
#include "platform/timers.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/monotonic_clock.h"

namespace {

// Holds RuntimeError's message while the program unwinds: at most 255 characters and a NUL.
char errorBuffer[256];

void pollOrEnd() {
  if (!currentPlatform->pollEvents()) endQuietly();
}

void end() { endQuietly(); }

void stop() {
  currentPlatform->stopProgram();
  pollOrEnd();
}

void appTitle(StringObject* title, StringObject* closePrompt) {
  StrArg t(title), p(closePrompt);
  currentPlatform->setTitle(t.c_str(), p.c_str());
}

void runtimeError(StringObject* message) {
  {
    StrArg m(message);
    std::string_view text = m.view();
    size_t n = std::min<size_t>(text.size(), sizeof errorBuffer - 1);
    n = strnlen(text.data(), n);  // an embedded NUL ends the message
    std::memcpy(errorBuffer, text.data(), n);
    errorBuffer[n] = '\0';
  }
  raiseError(errorBuffer);
}

void execFile(StringObject* command) {
  std::string text;
  {
    StrArg c(command);
    text = c.view();
  }
  currentPlatform->executeFile(text.c_str());
  pollOrEnd();
}

void delay(int32_t milliseconds) {
  if (!currentPlatform->delay(milliseconds)) endQuietly();
}

int32_t milliSecs() { return static_cast<int32_t>(monotonicMillis()); }

StringObject* commandLine() { return newString(currentPlatform->commandLine()); }

StringObject* systemProperty(StringObject* property) {
  StrArg p(property);
  return newString(currentPlatform->systemProperty(p.c_str()));
}

StringObject* getEnv(StringObject* name) {
  StrArg n(name);
  const char* value = std::getenv(n.c_str());
  return newString(value ? value : "");
}

// An empty value removes the variable. A name the environment cannot hold (empty, or containing "=")
// changes nothing.
void setEnv(StringObject* name, StringObject* value) {
  StrArg n(name), v(value);
  if (*v.c_str())
    setenv(n.c_str(), v.c_str(), 1);
  else
    unsetenv(n.c_str());
}

// CreateTimer(0) is a division by zero, reported as such. A negative frequency makes no timer (0).
int32_t createTimer(int32_t hertz) {
  if (hertz == 0) raiseError("Integer divide by zero");
  return handleOf(currentPlatform->createTimer(hertz));
}

// A handle that is no live timer (0, freed, or any other number) would never tick: instead of waiting
// forever or touching freed memory the program gets an error.
int32_t waitTimer(int32_t handle) {
  Timer* t = currentPlatform->findTimer(handle);
  if (!t) raiseError("Timer does not exist");
  int32_t ticks = t->waitTick();
  pollOrEnd();
  return ticks;
}

// A handle that names no live timer is ignored.
void freeTimer(int32_t handle) { currentPlatform->freeTimer(currentPlatform->findTimer(handle)); }

void debugLog(StringObject* text) {
  StrArg t(text);
  currentPlatform->debugLog(t.c_str());
}

// The debug hooks. The statement hook also handles events, which is how a host stops, resumes or ends
// a program between any two statements.
void krDebugStmt(int32_t a, int32_t b) {
  currentPlatform->debugStmt(a, b);
  pollOrEnd();
}
void krDebugEnter(int32_t a, int32_t b, int32_t c) { currentPlatform->debugEnter(a, b, c); }
void krDebugLeave() { currentPlatform->debugLeave(); }

}  // namespace

void system_register(RegisterFn fn) {
  KR_REG(fn, "End", end);
  KR_REG(fn, "Stop", stop);
  KR_REG(fn, "AppTitle$title$close_prompt=\"\"", appTitle);
  KR_REG(fn, "RuntimeError$message", runtimeError);
  KR_REG(fn, "ExecFile$command", execFile);
  KR_REG(fn, "Delay%millisecs", delay);
  KR_REG(fn, "%MilliSecs", milliSecs);
  KR_REG(fn, "$CommandLine", commandLine);
  KR_REG(fn, "$SystemProperty$property", systemProperty);
  KR_REG(fn, "$GetEnv$env_var", getEnv);
  KR_REG(fn, "SetEnv$env_var$value", setEnv);
  KR_REG(fn, "%CreateTimer%hertz", createTimer);
  KR_REG(fn, "%WaitTimer%timer", waitTimer);
  KR_REG(fn, "FreeTimer%timer", freeTimer);
  KR_REG(fn, "DebugLog$text", debugLog);
  KR_REG(fn, "_krDebugStmt", krDebugStmt);
  KR_REG(fn, "_krDebugEnter", krDebugEnter);
  KR_REG(fn, "_krDebugLeave", krDebugLeave);
}
