// The string commands as a host sees them: their argument checks, which end the program with their
// message in every mode, and a text too long for any string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/strings.h"
#include "host_support.h"
#include "krandle/host.h"

namespace {

using host_test::RecordingDebugger;
using host_test::routineAddress;

// The command a run calls, with its integer argument; the program is a plain function, so they are
// handed over in globals.
const char* commandOfRun;
int argumentOfRun;

void callWithBadArgument() {
  uintptr_t a = routineAddress(commandOfRun);
  StringObject* s = newString("abc");
  if (commandOfRun[1] == 'I') {  // "%Instr$string$find%from=1"
    reinterpret_cast<int (*)(StringObject*, StringObject*, int)>(a)(s, newString("a"), argumentOfRun);
  } else if (commandOfRun[1] == 'M') {  // "$Mid$string%start%count=-1"
    reinterpret_cast<StringObject* (*)(StringObject*, int, int)>(a)(s, argumentOfRun, -1);
  } else {
    reinterpret_cast<StringObject* (*)(StringObject*, int)>(a)(s, argumentOfRun);
  }
}

TEST(StringCommands, BadArgumentsEndTheProgramInEveryMode) {
  struct Case {
    const char* declaration;
    int argument;
    const char* event;
  } cases[] = {
      {"$Left$string%count", -1, "error:parameter must be positive"},
      {"$Right$string%count", -1, "error:parameter must be positive"},
      {"$LSet$string%size", -1, "error:parameter must be positive"},
      {"$RSet$string%size", -2147483647 - 1, "error:parameter must be positive"},
      {"%Instr$string$find%from=1", 0, "error:parameter must be greater than 0"},
      {"$Mid$string%start%count=-1", 0, "error:parameter must be greater than 0"},
      {"$Mid$string%start%count=-1", -5, "error:parameter must be greater than 0"},
      // A length beyond 32 bits is out of memory, not a wrapped length.
      {"$String$string%repeat", 2147483647, "error:Out of memory"},
      // The limits themselves are accepted.
      {"$Left$string%count", 0, "info:Program has ended"},
      {"%Instr$string$find%from=1", 1, "info:Program has ended"},
      {"$Mid$string%start%count=-1", 1, "info:Program has ended"},
  };
  for (bool debug : {false, true}) {
    for (const Case& c : cases) {
      commandOfRun = c.declaration;
      argumentOfRun = c.argument;
      RecordingDebugger d;
      runtimeGetRuntime()->execute(callWithBadArgument, "", &d, debug, 0);
      EXPECT_EQ(d.events, std::vector<std::string>{c.event}) << c.declaration << " " << c.argument;
    }
  }
}

}  // namespace
