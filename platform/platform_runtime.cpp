// The PlatformRuntime's life, its event loop, suspension and resumption, and the way a run ends.
#include "platform/platform_runtime.h"

#include <algorithm>

#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/library_cache.h"
#include "platform/timers.h"
#include "platform/video_backend.h"
#include "runtime/monotonic_clock.h"

PlatformState platformState;
PlatformRuntime* currentPlatform = nullptr;

namespace {

PlatformRuntime* existing = nullptr;

// The number of the current run: a request carries the run it was sent to, so one that arrives after
// its run ended is ignored by the next.
std::atomic<uint32_t> runSerial{0};

const char kWindowTitle[] = "Krandle Runtime Window";

}  // namespace

PlatformRuntime* PlatformRuntime::create(void* instance, const char* arguments, krandle::Debugger* debugger,
                                         int flags) {
  if (existing) return nullptr;
  runSerial.fetch_add(1);
  platformState.debugger = debugger;
  platformState.graphicsMode = kNoDisplay;
  platformState.suspended = false;
  platformState.modeChanging = false;
  platformState.running = true;

  auto* p = new PlatformRuntime();
  p->instance = instance;
  p->arguments = arguments ? arguments : "";
  p->flags = flags;
  p->baseTitle = (flags & 2) ? " " : kWindowTitle;
  p->backends = chooseBackends([](const std::string& line) {
    if (krandle::Debugger* d = platformState.debugger) d->debugLog(line.c_str());
  });
  p->video = p->backends.video;
  p->video->flushRequests();
  p->video->createWindow(p->baseTitle, (flags & 1) != 0);
  p->window = p->video->sdlWindow();
  existing = p;
  setErrorSink(p);
  return p;
}

void PlatformRuntime::destroy(PlatformRuntime* p) {
  if (!p || p != existing) return;
  if (p->libraryCache) {
    freeLibraryCache(p->libraryCache);
    p->libraryCache = nullptr;
  }
  p->timers.clear([](Timer* t) { delete t; });
  if (p->audio) p->closeAudio(p->audio);
  if (p->graphics) p->closeGraphics(p->graphics);
  if (p->input) p->closeInput(p->input);
  if (p->fileSystem) p->closeFileSystem(p->fileSystem);
  p->video->destroyWindow();
  p->window = nullptr;
  platformState.running = false;
  platformState.debugger = nullptr;
  runSerial.fetch_add(1);  // requests sent from now on belong to no run
  p->video->flushRequests();
  releaseBackends(p->backends);
  p->video = nullptr;
  if (currentPlatform == p) currentPlatform = nullptr;
  setErrorSink(nullptr);
  existing = nullptr;
  delete p;
}

bool PlatformRuntime::pollEvents() {
  VideoEvent e;
  bool pumped = false;
  for (;;) {
    if (platformState.suspended && platformState.running) {
      // Blocks while suspended; the time-out only re-checks the running flag in case a host's end
      // request could not be queued.
      if (!video->waitEvent(e, 100)) continue;
    } else {
      // One pump, then the queue drained: commands that poll on every call (KeyDown, MouseX) pay
      // little more than the pump itself when nothing is pending.
      if (!pumped) {
        video->pumpEvents();
        pumped = true;
      }
      if (!video->nextEvent(e)) {
        if (input) input->applyEvents();
        return platformState.running;
      }
    }
    if (e.kind == VideoEvent::Request) {
      if (e.serial == runSerial.load()) handleRequest(e.code);
    } else if (!platformState.modeChanging) {
      dispatchEvent(e);
    }
  }
}

void PlatformRuntime::handleRequest(int code) {
  if (code == kStopRequest) {
    if (!platformState.suspended) requestSuspend();
  } else if (code == kRunRequest) {
    if (platformState.suspended) requestResume();
  }
  // The end request only wakes the loop; the end itself is the cleared running flag.
}

bool PlatformRuntime::delay(int milliseconds) {
  // 64-bit times: no wrap, and any int delay fits.
  const int64_t end = static_cast<int64_t>(monotonicMillis64()) + milliseconds;
  for (;;) {
    if (!pollEvents()) return false;
    int64_t remaining = end - static_cast<int64_t>(monotonicMillis64());
    if (remaining < 1) return true;
    video->sleep(static_cast<int>(std::min<int64_t>(remaining, 100)));
  }
}

void PlatformRuntime::stopProgram() {
  if (!platformState.suspended) requestSuspend();
}

// The three requests below may come from any thread: they touch only atomics and the backend's
// thread-safe request queue.
void PlatformRuntime::asyncStop() { video->pushRequest(kStopRequest, runSerial.load()); }
void PlatformRuntime::asyncRun() { video->pushRequest(kRunRequest, runSerial.load()); }
void PlatformRuntime::asyncEnd() {
  platformState.debugger = nullptr;
  platformState.running = false;
  video->pushRequest(kEndRequest, runSerial.load());
}

void PlatformRuntime::suspend() {
  platformState.modeChanging = true;
  if (platformState.graphicsMode == kFullScreen) {
    if (graphics) graphics->backupSurfaces();
    if (input) input->unacquireAll();
  }
  platformState.modeChanging = false;
  platformState.suspended = true;
  if (krandle::Debugger* d = platformState.debugger) d->debugStop();
}

void PlatformRuntime::resume() {
  platformState.modeChanging = true;
  if (platformState.graphicsMode == kFullScreen) {
    if (input) input->acquireAll();
    if (graphics) graphics->restoreSurfaces();
  }
  platformState.suspended = false;
  platformState.modeChanging = false;
  if (krandle::Debugger* d = platformState.debugger) d->debugRun();
}

// In full screen the display is left (the window is minimised) and the program suspended at once, and
// brought back the same way: a window system that sends no focus changes (or a virtual display without
// a window manager) would otherwise never suspend or resume it. Focus changes that follow find the state
// already set and do nothing.
void PlatformRuntime::requestSuspend() {
  if (platformState.graphicsMode == kFullScreen) video->minimize();
  suspend();
}

void PlatformRuntime::requestResume() {
  if (platformState.graphicsMode == kFullScreen) video->restoreAndRaise();
  resume();
}

void PlatformRuntime::endProgram(const char* message, bool isError) {
  // exchange: a host's asyncEnd may detach the debugger at the same moment; only one side gets it.
  krandle::Debugger* d = platformState.debugger.exchange(nullptr);
  if (!d) return;
  platformState.running = false;
  video->pushRequest(kEndRequest, runSerial.load());
  if (!platformState.suspended) requestSuspend();
  if (isError)
    d->debugError(message);
  else
    d->debugInfo(message);
}

void PlatformRuntime::runtimeError(const char* message) { endProgram(message, true); }
void PlatformRuntime::endWithMessage(const char* message) { endProgram(message, false); }

void PlatformRuntime::debugLog(const char* text) {
  if (krandle::Debugger* d = platformState.debugger) d->debugLog(text);
}
void PlatformRuntime::debugStmt(int a, int b) {
  if (krandle::Debugger* d = platformState.debugger) d->debugStmt(a, b);
}
void PlatformRuntime::debugEnter(int a, int b, int c) {
  if (krandle::Debugger* d = platformState.debugger) d->debugEnter(a, b, c);
}
void PlatformRuntime::debugLeave() {
  if (krandle::Debugger* d = platformState.debugger) d->debugLeave();
}

void PlatformRuntime::setPointerVisible(bool visible) {
  if (visible == pointerVisible) return;
  pointerVisible = visible;
  int mode = platformState.graphicsMode;
  if (mode == kScaledWindow || mode == kWindow) video->setCursorVisible(visible);
}

void PlatformRuntime::setTitle(const char* newTitle, const char* newClosePrompt) {
  title = newTitle ? newTitle : "";
  closePrompt = newClosePrompt ? newClosePrompt : "";
  video->setTitle(title);
}
