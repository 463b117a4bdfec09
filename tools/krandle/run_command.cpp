// krandle run [--debug] MODULE.kmod [ARGS...]: links the module through the host interface, as an
// editor would, and runs it. DebugLog lines go to standard output; the end message (debugInfo) and a
// run-time error (debugError) go to standard error. The exit status is 1 after a run-time error.
#include <dlfcn.h>

#include <cstdio>

#include "host/linker.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "tools/krandle/commands.h"

namespace {

class ConsoleDebugger final : public QuietDebugger {
 public:
  void debugInfo(const char* message) override { line(stderr, message); }
  void debugError(const char* message) override {
    failed = true;
    line(stderr, message);
  }
  void debugLog(const char* text) override { line(stdout, text); }

  bool failed = false;

 private:
  static void line(FILE* f, const char* text) {
    std::fputs(text ? text : "", f);
    std::fputc('\n', f);
    std::fflush(f);
  }
};

}  // namespace

int runCommand(const Args& args) {
  size_t i = 0;
  bool debug = i < args.size() && args[i] == "--debug";
  if (debug) ++i;
  if (i >= args.size()) {
    std::fputs("usage: krandle run [--debug] MODULE.kmod [ARGS...]\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readFile(args[i], bytes, error)) unableToRunModule(FailureDisplay::StandardError, error);
  std::string arguments;
  for (size_t a = i + 1; a < args.size(); ++a) arguments += (a > i + 1 ? " " : "") + args[a];

  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkTable table = runtimeLinkTable(*runtime);
  CodeEntry entry =
      entryOrExit(linkImageBytes(bytes.data(), bytes.size(), table), FailureDisplay::StandardError);
  ConsoleDebugger debugger;
  runtime->execute(entry, arguments.c_str(), &debugger, debug, 0);
  return debugger.failed ? 1 : 0;
}
