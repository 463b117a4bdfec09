// PlatformRuntime (placeholder: no window yet, events never pending).
#include "platform/platform_runtime.h"

PlatformState platformState;
PlatformRuntime* currentPlatform = nullptr;
static PlatformRuntime* existing = nullptr;

PlatformRuntime* PlatformRuntime::create(void* instance, const char* arguments, krandle::Debugger* debugger,
                                         int flags) {
  if (existing) return nullptr;
  platformState.debugger = debugger;
  platformState.running = true;
  platformState.suspended = false;
  existing = new PlatformRuntime();
  existing->instance = instance;
  existing->arguments = arguments;
  existing->flags = flags;
  return existing;
}

void PlatformRuntime::destroy(PlatformRuntime* p) {
  if (p != existing) return;
  p->closeLibraries();
  delete p;
  existing = nullptr;
}

bool PlatformRuntime::pollEvents() { return platformState.running; }
bool PlatformRuntime::delay(int) { return pollEvents(); }
void PlatformRuntime::stopProgram() {}
void PlatformRuntime::asyncStop() {}
void PlatformRuntime::asyncRun() {}
void PlatformRuntime::asyncEnd() {
  platformState.debugger = nullptr;
  platformState.running = false;
}

void PlatformRuntime::endProgram(const char* message, bool isError) {
  krandle::Debugger* d = platformState.debugger;
  if (!d) return;
  platformState.debugger = nullptr;
  platformState.running = false;
  if (isError)
    d->debugError(message);
  else
    d->debugInfo(message);
}
void PlatformRuntime::runtimeError(const char* message) { endProgram(message, true); }
void PlatformRuntime::endWithMessage(const char* message) { endProgram(message, false); }
void PlatformRuntime::debugLog(const char* text) {
  if (platformState.debugger) platformState.debugger->debugLog(text);
}
void PlatformRuntime::debugStmt(int a, int b) {
  if (platformState.debugger) platformState.debugger->debugStmt(a, b);
}
void PlatformRuntime::debugEnter(int a, int b, int c) {
  if (platformState.debugger) platformState.debugger->debugEnter(a, b, c);
}
void PlatformRuntime::debugLeave() {
  if (platformState.debugger) platformState.debugger->debugLeave();
}
void PlatformRuntime::setPointerVisible(bool v) { pointerVisible = v; }
void PlatformRuntime::suspend() {}
void PlatformRuntime::resume() {}
void PlatformRuntime::requestSuspend() {}
void PlatformRuntime::requestResume() {}
void PlatformRuntime::dispatchEvent(const SDL_Event&) {}
Timer* PlatformRuntime::createTimer(int) { return nullptr; }
void PlatformRuntime::freeTimer(Timer*) {}
bool PlatformRuntime::executeFile(const char*) { return false; }
void PlatformRuntime::setTitle(const char* t, const char* p) {
  title = t;
  closePrompt = p;
}
std::string PlatformRuntime::systemProperty(const char*) { return {}; }
