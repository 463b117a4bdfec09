// Entering and leaving compiled code.
//
// Compiled code has no unwind tables, so neither a C++ exception nor a hardware fault may unwind through
// it. Before the call, the landing point is set with sigsetjmp. A thunk that stopped a krEx, and the
// handler of a hardware fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE; stack overflow on an alternate signal
// stack), jump back to it with siglongjmp; the fault is reported afterwards, outside signal context.
// A fault inside the allocator cannot be left that way (see allocator_code.h): it ends the process at
// once with its message on standard error and code 1.
#include "host/compiled_code.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/allocator_code.h"
#include "runtime/error_sink.h"
#include "runtime/guarded_call.h"
#include "runtime/thunk.h"
#include "runtime/x87_precision.h"

namespace {

// Values passed through siglongjmp.
enum Landing : int {
  kLeftByKrEx = 1,
  kLeftUnknownException,
  kLeftOutOfMemory,
  kFaultAddress,
  kFaultInstruction,
  kFaultDivide,
  kFaultStack,
  kFaultOther,
};

sigjmp_buf landing;
volatile sig_atomic_t landingArmed = 0;
pthread_t programThread;
uintptr_t stackLow = 0;  // lowest address of the program thread's stack

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
struct sigaction previousActions[4];
struct sigaction previousAbortAction;
bool handlersInstalled = false;
// Set once a fault has been reported: memory (the heap included) may be damaged, so a fault or an
// abort while the run ends, or later, ends the process at once with code 1 (the first fault's message
// has been given) rather than a second report or a core dump.
volatile sig_atomic_t faultReported = 0;
// Set once the compiled code has been left, until the run's handlers go: a fault on the program thread
// while the run ends (its modules and display being torn down) is reported on standard error and
// ends the process with code 1, since the run can no longer be left through the landing point.
volatile sig_atomic_t runEnding = 0;
stack_t previousAltStack;
void* altStackMemory = nullptr;
constexpr size_t kAltStackSize = 256 * 1024;

const char* landingMessage(int landed) {
  switch (landed) {
    case kLeftOutOfMemory:
      return "Out of memory";
    case kFaultAddress:
      return "Illegal memory address";
    case kFaultInstruction:
      return "Illegal instruction";
    case kFaultDivide:
      return "Integer divide by zero";
    case kFaultStack:
      return "Stack overflow!";
    default:
      return "Unknown runtime exception";
  }
}

int classifyFault(int sig, const siginfo_t* info) {
  switch (sig) {
    case SIGSEGV:
    case SIGBUS: {
      // A fault just below the stack's lowest page is the stack running out.
      uintptr_t a = reinterpret_cast<uintptr_t>(info->si_addr);
      if (stackLow && a < stackLow + 65536 && a + (1u << 20) >= stackLow) return kFaultStack;
      return kFaultAddress;
    }
    case SIGILL:
      return kFaultInstruction;
    case SIGFPE:
      return info->si_code == FPE_INTDIV ? kFaultDivide : kFaultOther;
    default:
      return kFaultOther;
  }
}

// Gives the message on standard error and ends the process with code 1, from the signal handler.
[[noreturn]] void endAtOnce(const char* message) {
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
  written = write(STDERR_FILENO, "\n", 1);
  _exit(1);
}

void onFault(int sig, siginfo_t* info, void* context) {
  if (faultReported) _exit(1);
  if (landingArmed && pthread_equal(pthread_self(), programThread)) {
    landingArmed = 0;
    // Inside the allocator its lock may be held: reporting (which allocates) and ending the run (which
    // frees) would wait on it for ever.
    if (faultInsideAllocator(context)) endAtOnce(landingMessage(classifyFault(sig, info)));
    siglongjmp(landing, classifyFault(sig, info));
  }
  if (runEnding && pthread_equal(pthread_self(), programThread))
    endAtOnce(landingMessage(classifyFault(sig, info)));
  // Not ours to handle: restore the default action; returning makes the fault happen again.
  signal(sig, SIG_DFL);
}

// After a fault these handlers stay until the next run starts: the heap may be damaged, and the run's
// ending (or the process's exit) may fault or abort again while freeing it.
void installEndingAfterFaultHandlers() {
  struct sigaction sa {};
  sa.sa_sigaction = onFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFaultSignals) sigaction(sig, &sa, nullptr);
  sigaction(SIGABRT, &sa, nullptr);
}

// The thunks' way out (installed by callCompiledCode): a jump to the landing point.
[[noreturn]] void jumpToLanding(ThunkExit how, const char* message) {
  (void)message;  // a krEx's message has been reported already, where it was raised
  if (!landingArmed) {
    std::fprintf(stderr, "krandle: a run-time routine failed outside a running program\n");
    std::abort();
  }
  landingArmed = 0;
  int landed = how == ThunkExit::KrEx          ? kLeftByKrEx
               : how == ThunkExit::OutOfMemory ? kLeftOutOfMemory
                                               : kLeftUnknownException;
  siglongjmp(landing, landed);
}

}  // namespace

CodeExit callCompiledCode(void (*code)()) {
  programThread = pthread_self();
  setCompiledCodeExit(jumpToLanding);
  int landed = sigsetjmp(landing, 1);
  if (landed == 0) {
    landingArmed = 1;
    krCallPreservingRegisters(code);
    landingArmed = 0;
    runEnding = 1;
    return CodeExit::Returned;
  }
  landingArmed = 0;
  runEnding = 1;
  resetX87();
  if (landed == kLeftByKrEx) return CodeExit::Left;
  if (landed >= kFaultAddress) {
    faultReported = 1;
    installEndingAfterFaultHandlers();
  }
  reportRuntimeError(landingMessage(landed));
  return landed >= kFaultAddress ? CodeExit::Fault : CodeExit::Left;
}

uintptr_t programStackLow() { return stackLow; }

bool insideCompiledCode() { return landingArmed && pthread_equal(pthread_self(), programThread); }

FaultHandlers::FaultHandlers() {
  faultReported = 0;
  runEnding = 0;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) stackLow = reinterpret_cast<uintptr_t>(addr);
    pthread_attr_destroy(&attr);
  }
  if (handlersInstalled) return;  // left in place by a run that faulted
  handlersInstalled = true;
  noteAllocatorCode();
  altStackMemory = std::malloc(kAltStackSize);
  stack_t ss{};
  ss.ss_sp = altStackMemory;
  ss.ss_size = kAltStackSize;
  sigaltstack(&ss, &previousAltStack);
  sigaction(SIGABRT, nullptr, &previousAbortAction);
  for (int i = 0; i < 4; ++i) {
    struct sigaction sa {};
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(kFaultSignals[i], &sa, &previousActions[i]);
  }
}

FaultHandlers::~FaultHandlers() {
  runEnding = 0;
  if (faultReported) return;  // the handlers and their stack stay (installEndingAfterFaultHandlers)
  handlersInstalled = false;
  for (int i = 0; i < 4; ++i) sigaction(kFaultSignals[i], &previousActions[i], nullptr);
  sigaction(SIGABRT, &previousAbortAction, nullptr);
  sigaltstack(&previousAltStack, nullptr);
  std::free(altStackMemory);
  altStackMemory = nullptr;
}
