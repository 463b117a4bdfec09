// The math and string modules as a host sees them: their declarations in registration order, and the
// string commands' argument checks, which end the program with their message in every mode, and a
// text too long for any string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/strings.h"
#include "krandle/host.h"
#include "runtime/registry.h"

namespace {

std::vector<std::pair<const char*, uint32_t>> walk;
void record(const char* d, uint32_t a) { walk.emplace_back(d, a); }

uint32_t addressOf(const char* declaration) {
  if (walk.empty()) runtime_register(record);
  for (auto& [d, a] : walk)
    if (std::strcmp(d, declaration) == 0) return a;
  return 0;
}

TEST(MathStringModules, RegisterTheirDeclarationsInOrder) {
  const std::vector<std::string> expected = {
      "#Sin#degrees", "#Cos#degrees", "#Tan#degrees", "#ASin#float", "#ACos#float", "#ATan#float",
      "#ATan2#floata#floatb", "#Sqr#float", "#Floor#float", "#Ceil#float", "#Exp#float", "#Log#float",
      "#Log10#float", "#Rnd#from#to=0", "%Rand%from%to=1", "SeedRnd%seed",
      // string module
      "$String$string%repeat", "$Left$string%count", "$Right$string%count", "$Replace$string$from$to",
      "%Instr$string$find%from=1", "$Mid$string%start%count=-1", "$Upper$string", "$Lower$string",
      "$Trim$string", "$LSet$string%size", "$RSet$string%size", "$Chr%ascii", "%Asc$string", "%Len$string",
      "$Hex%value", "$Bin%value", "$CurrentDate", "$CurrentTime"};
  addressOf("");
  size_t first = 0;
  while (first < walk.size() && std::strcmp(walk[first].first, expected[0].c_str()) != 0) ++first;
  ASSERT_LE(first + expected.size(), walk.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(walk[first + i].first, expected[i]);
    EXPECT_NE(walk[first + i].second, 0u) << expected[i];
  }
  // The math module follows the basic module, whose last registration is RuntimeStats.
  ASSERT_GT(first, 0u);
  EXPECT_STREQ(walk[first - 1].first, "RuntimeStats");
}

struct RecordingDebugger : krandle::Debugger {
  std::vector<std::string> events;
  void debugRun() override {}
  void debugStop() override {}
  void debugStmt(int, int) override {}
  void debugEnter(int, int, int) override {}
  void debugLeave() override {}
  void debugInfo(const char* m) override { events.push_back(std::string("info:") + m); }
  void debugError(const char* m) override { events.push_back(std::string("error:") + m); }
  void debugLog(const char*) override {}
  int debugSys(void*) override { return 0; }
};

// The command a run calls, with its integer argument; the program is a plain function, so they are
// handed over in globals.
const char* commandOfRun;
int argumentOfRun;

void callWithBadArgument() {
  uint32_t a = addressOf(commandOfRun);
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
