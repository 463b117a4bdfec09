// How a run ends, seen from a host: returning, hardware faults, and a second run in the same process.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/linker.h"
#include "host/module_image.h"
#include "host_support.h"
#include "krandle/host.h"
#include "runtime/thunk.h"

namespace {

using host_test::RecordingDebugger;

void returns() {}

void dividesByZero() {
  int zero = 0, result;
  asm volatile("movl $7, %%eax; cltd; idivl %1" : "=a"(result) : "c"(zero) : "edx");
  (void)result;
}

void writesToNull() { host_test::storeToAddressZero(); }

void executesIllegalInstruction() { asm volatile("ud2"); }

#pragma GCC diagnostic ignored "-Winfinite-recursion"
int recurse(int n) {
  volatile char pad[256];
  pad[0] = static_cast<char>(n);
  return recurse(n + 1) + pad[0];
}
void overflowsStack() { recurse(0); }

// Routines as the run-time registers them, entered through their thunks as compiled code would.
int failingCommand(int) { raiseError("Bad thing"); }
void quietCommand() { endQuietly(); }
int throwsStdException() { throw std::runtime_error("not a krEx"); }

void callsFailingCommand() {
  auto f = reinterpret_cast<int (*)(int)>(thunkAddress<&failingCommand>());
  f(1);
}
void callsQuietCommand() { reinterpret_cast<void (*)()>(thunkAddress<&quietCommand>())(); }
void callsThrowingCommand() { reinterpret_cast<int (*)()>(thunkAddress<&throwsStdException>())(); }

std::vector<std::string> run(void (*code)()) {
  RecordingDebugger d;
  runtimeGetRuntime()->execute(code, "", &d, false, 0);
  return d.events;
}

TEST(Run, VersionIs173) { EXPECT_EQ(runtimeGetRuntime()->version(), 173); }

TEST(Run, EndsByReturningOrByFault) {
  struct Case {
    void (*code)();
    const char* event;
  } cases[] = {
      {returns, "info:Program has ended"},
      {dividesByZero, "error:Integer divide by zero"},
      {writesToNull, "error:Illegal memory address"},
      {executesIllegalInstruction, "error:Illegal instruction"},
      {overflowsStack, "error:Stack overflow!"},
      {callsFailingCommand, "error:Bad thing"},
      {callsThrowingCommand, "error:Unknown runtime exception"},
      {returns, "info:Program has ended"},  // the process still runs programs after faults
  };
  for (const Case& c : cases) {
    auto events = run(c.code);
    ASSERT_EQ(events.size(), 1u) << c.event;
    EXPECT_EQ(events[0], c.event);
  }
}

TEST(Run, QuietEndTellsTheDebuggerNothing) { EXPECT_TRUE(run(callsQuietCommand).empty()); }

TEST(Run, RequestsWithoutAProgramDoNothing) {
  krandle::HostRuntime* h = runtimeGetRuntime();
  h->asyncStop();
  h->asyncRun();
  h->asyncEnd();
  EXPECT_EQ(run(returns), std::vector<std::string>{"info:Program has ended"});
}

// A program that asks for a second run while it runs, as a host might from a debugger callback: the
// second execute must do nothing, and leave the running program's settings as they were.
bool innerRan = false;
unsigned short controlWordAfterSecondRun = 0;
void innerProgram() { innerRan = true; }
void startsASecondRun() {
  RecordingDebugger d;
  runtimeGetRuntime()->execute(innerProgram, "", &d, false, 0);
  asm volatile("fnstcw %0" : "=m"(controlWordAfterSecondRun));
}
void hostSegvHandler(int) {}

TEST(Run, SecondExecuteWhileOneRunsDoesNothing) {
  struct sigaction host {
  }, before{}, after{};
  host.sa_handler = hostSegvHandler;
  sigemptyset(&host.sa_mask);
  sigaction(SIGSEGV, &host, &before);
  auto events = run(startsASecondRun);
  sigaction(SIGSEGV, &before, &after);
  EXPECT_FALSE(innerRan);
  EXPECT_EQ(controlWordAfterSecondRun & 0x300, 0) << "x87 precision must stay at 24 bits";
  EXPECT_EQ(after.sa_handler, hostSegvHandler) << "the host's own fault handler is put back";
  EXPECT_EQ(events, std::vector<std::string>{"info:Program has ended"});
}

// An image without symbols or relocations runs from its byte 0: here it stores 42 into a host word.
volatile int32_t reached = 0;
TEST(Linker, ImageWithNoTablesRunsFromByteZero) {
  ModuleImage m;
  uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&reached));
  m.code = {0xc7, 0x05, 0, 0, 0, 0, 42, 0, 0, 0, 0xc3};  // mov dword [target], 42; ret
  std::memcpy(&m.code[2], &target, 4);
  std::vector<uint8_t> bytes = serializeModuleImage(m);
  LinkResult r = linkImageBytes(bytes.data(), bytes.size(), {});
  ASSERT_EQ(r.status, LinkResult::Status::Ok) << r.detail;
  host_test::RecordingDebugger d;
  runtimeGetRuntime()->execute(r.entry, "", &d, false, 0);
  EXPECT_EQ(reached, 42);
  EXPECT_EQ(d.events, std::vector<std::string>{"info:Program has ended"});
}

}  // namespace

namespace {
int32_t cannotThrow(int32_t v) noexcept { return v + 1; }
int32_t mayThrow(int32_t v) { return v + 1; }

TEST(Thunks, NothrowRoutinesAreRegisteredDirectly) {
  EXPECT_EQ(thunkAddress<&cannotThrow>(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&cannotThrow)));
  EXPECT_NE(thunkAddress<&mayThrow>(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&mayThrow)));
}
}  // namespace
