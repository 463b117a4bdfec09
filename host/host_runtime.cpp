// The host interface: runtimeGetRuntime, execute and the requests a host sends from its own threads.
#include <atomic>
#include <mutex>
#include <string>

#include "core/alloc_registry.h"
#include "core/string_pool.h"
#include "host/compiled_code.h"
#include "host/module_lifecycle.h"
#include "krandle/host.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/symbol_registry.h"
#include "runtime/thunk.h"
#include "runtime/x87_precision.h"

namespace {

// x87 control words: all exceptions masked, round to nearest; 24-bit precision while compiled code
// runs (the language's floats are 32-bit), 53-bit afterwards.
constexpr unsigned short kX87Single = 0x007F;
constexpr unsigned short kX87Double = 0x027F;

std::string trimSpaces(const char* text) {
  std::string s = text ? text : "";
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

void runProgram(PlatformRuntime* platform, void (*code)(), bool debug) {
  debugMode = debug;
  currentPlatform = platform;
  if (!createModules()) return;
  try {
    if (!platform->pollEvents()) throw krEx{nullptr};
    CodeExit how = callCompiledCode(code);
    if (how == CodeExit::Returned) platform->endWithMessage("Program has ended");
    if (how == CodeExit::Fault) {
      // The run's heap may be damaged: end it without walking or freeing what compiled code could reach.
      abandonLiveStrings();
      coreAbandonAll();
    }
  } catch (const krEx&) {
    // The debugger has been told already, where the krEx was raised.
  }
  destroyModules();
}

class HostRuntimeImpl final : public krandle::HostRuntime {
 public:
  int version() override { return 173; }
  const char* nextSym() override { return ::nextSym(); }
  intptr_t symValue(const char* declaration) override { return ::symValue(declaration); }
  void setInstance(void* i) override { instance_ = i; }
  void clearSyms() override { ::clearSyms(); }

  void execute(void (*code)(), const char* args, krandle::Debugger* debugger, bool debug,
               int flags) override {
    // A second execute while one runs (from a debugger callback or another thread) does nothing: it
    // must not touch the running program's fault handlers or floating-point settings.
    if (executing_.exchange(true)) return;
    ExecutingFlag done(executing_);
    FaultHandlers faults;
    setX87ControlWord(kX87Single);
    std::string arguments = trimSpaces(args);
    if (PlatformRuntime* platform = PlatformRuntime::create(instance_, arguments.c_str(), debugger, flags)) {
      setRunning(platform);
      runProgram(platform, code, debug);
      setRunning(nullptr);
      currentPlatform = nullptr;
      PlatformRuntime::destroy(platform);
    }
    setX87ControlWord(kX87Double);
  }

  void asyncStop() override {
    std::lock_guard<std::mutex> lock(runningMutex_);
    if (running_) running_->asyncStop();
  }
  void asyncRun() override {
    std::lock_guard<std::mutex> lock(runningMutex_);
    if (running_) running_->asyncRun();
  }
  void asyncEnd() override {
    std::lock_guard<std::mutex> lock(runningMutex_);
    if (running_) running_->asyncEnd();
  }
  void checkMem(std::ostream&) override {}

 private:
  // Clears the executing flag when execute returns.
  struct ExecutingFlag {
    explicit ExecutingFlag(std::atomic<bool>& f) : flag(f) {}
    ~ExecutingFlag() { flag = false; }
    std::atomic<bool>& flag;
  };

  void setRunning(PlatformRuntime* p) {
    std::lock_guard<std::mutex> lock(runningMutex_);
    running_ = p;
  }

  void* instance_ = nullptr;
  std::atomic<bool> executing_{false};
  // The program that host threads' requests act on; guarded because those threads are the host's.
  std::mutex runningMutex_;
  PlatformRuntime* running_ = nullptr;
};

}  // namespace

extern "C" krandle::HostRuntime* runtimeGetRuntime() {
  static HostRuntimeImpl runtime;
  return &runtime;
}
