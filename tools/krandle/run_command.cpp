// krandle run [--debug] [--warn] MODULE.kmod|GAME.bb [ARGS...]: compiles BASIC source first, links the module
// through the host interface, as an editor would, and runs it. DebugLog lines go to standard output; the end
// message (debugInfo) and a run-time error (debugError) go to standard error. The exit status is 1 after a
// run-time error.
#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "compiler/compile.h"
#include "host/linker.h"
#include "host/module_image.h"
#include "host/native_program.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/backends.h"
#include "platform/program_directory.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/i386_build.h"
#include "tools/krandle/module_file.h"
#include "tools/krandle/source_locations.h"

namespace {

class ConsoleDebugger final : public QuietDebugger {
 public:
  void debugInfo(const char* message) override { line(stderr, message); }
  void debugError(const char* message) override {
    failed = true;
    std::string text = locations.describe(message ? message : "");
    // Without the debug hooks nothing knows the line; a debug run tells it.
    if (!debug) text += " (run again with krandle run --debug to see the line)";
    line(stderr, text.c_str());
  }
  void debugStmt(int a, int b) override { locations.statement(a, b); }
  void debugEnter(int a, int, int) override { locations.enter(a); }
  void debugLeave() override { locations.leave(); }
  void debugLog(const char* text) override { line(stdout, text); }

  bool failed = false;
  bool debug = false;
  SourceLocations locations;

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
  bool debug = false, lint = false;
  for (; i < args.size() && (args[i] == "--debug" || args[i] == "--warn"); ++i)
    (args[i] == "--debug" ? debug : lint) = true;
  if (i >= args.size()) {
    std::fputs("usage: krandle run [--debug] [--warn] MODULE.kmod|GAME.exe|GAME.bb [ARGS...]\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (basic::isBasicSource(args[i])) {
    if (!compileToImage("krandle run", args[i], debug, lint, bytes)) return 1;
  } else if (!readModuleFile(args[i], bytes, error)) {
    unableToRunModule(FailureDisplay::StandardError, error);
  } else if (isNativeTool() && !isNativeProgram(bytes.data(), bytes.size())) {
    return runWithI386Build("run", args, args[i]);
  }
  std::string arguments;
  for (size_t a = i + 1; a < args.size(); ++a) arguments += (a > i + 1 ? " " : "") + args[a];

  // SystemProperty("appdir") is the module's directory, as it is the bound game's.
  char real[PATH_MAX];
  if (realpath(args[i].c_str(), real)) {
    std::string dir = real;
    setProgramDirectory(dir.substr(0, dir.rfind('/') + 1));
  }

  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkTable table = runtimeLinkTable(*runtime);
  CodeEntry entry =
      entryOrExit(linkProgramBytes(bytes.data(), bytes.size(), table), FailureDisplay::StandardError);
  if (noDisplayNamed()) {
    std::fprintf(stderr, "krandle run: %s\n", kNoDisplayAdvice);
    return 1;
  }
  ConsoleDebugger debugger;
  debugger.debug = debug;
  ModuleImage parsed;
  if (debug && isNativeProgram(bytes.data(), bytes.size())) {
    std::string names = nativeDebugNames();
    debugger.locations.loadNames(reinterpret_cast<const uint8_t*>(names.data()), names.size());
  } else if (debug && parseModuleImage(bytes.data(), bytes.size(), parsed)) {
    debugger.locations.load(parsed);
  }
  runtime->execute(entry, arguments.c_str(), &debugger, debug, 0);
  return debugger.failed ? 1 : 0;
}
