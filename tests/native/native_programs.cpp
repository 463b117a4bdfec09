// Native programs seen from a host: several programs loaded and run in one process, each its own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "host/linker.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

struct LogDebugger final : QuietDebugger {
  std::vector<std::string> lines;
  void debugLog(const char* text) override { lines.push_back(text ? text : ""); }
};

std::vector<uint8_t> compile(const std::string& source) {
  std::string path = testing::TempDir() + "native-program-" + std::to_string(getpid()) + ".bb";
  std::ofstream(path) << source;
  std::vector<uint8_t> program;
  std::string messages;
  EXPECT_TRUE(basic::compileFile(path, {}, program, messages)) << messages;
  unlink(path.c_str());
  return program;
}

std::vector<std::string> run(const std::vector<uint8_t>& program) {
  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkResult linked = linkProgramBytes(program.data(), program.size(), runtimeLinkTable(*runtime));
  EXPECT_EQ(linked.status, LinkResult::Status::Ok) << linked.detail;
  LogDebugger debugger;
  if (linked.status == LinkResult::Status::Ok) runtime->execute(linked.entry, "", &debugger, false, 0);
  return debugger.lines;
}

// Each program loaded is the one given, also when an earlier one is still loaded (the loader must not
// take a new program for one it already holds).
TEST(NativePrograms, EachLoadRunsItsOwnProgram) {
  std::vector<uint8_t> first = compile("DebugLog \"first\"\n"), second = compile("DebugLog \"second\"\n");
  EXPECT_EQ(run(first), std::vector<std::string>{"first"});
  EXPECT_EQ(run(second), std::vector<std::string>{"second"});
  EXPECT_EQ(run(first), std::vector<std::string>{"first"});
}

}  // namespace
