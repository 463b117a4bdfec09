// The standalone game executable: links the module attached to its own file and runs it with the
// stub debugger, which only speaks up to show a run-time error. Exits 1 after a run-time error, else 0.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "host/command_line.h"
#include "host/linker.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "platform/backends.h"
#include "platform/message_box.h"

namespace {

class StubDebugger final : public QuietDebugger {
 public:
  void debugError(const char* message) override {
    failed = true;
    showMessageBox("Error!", message, BoxButtons::Ok, BoxIcon::None);
  }

  bool failed = false;
};

}  // namespace

int krandleStandaloneMain(int argc, char** argv) {
  krandle::HostRuntime* runtime = runtimeGetRuntime();
  // The executable's own module handle stands in for the instance handle.
  void* self = dlopen(nullptr, RTLD_LAZY);
  runtime->setInstance(self);
  CodeEntry entry = linkModule();
  if (noDisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplayAdvice);
    return 1;
  }
  std::string args = argumentString(commandLineFromArgv(argc, argv));
  StubDebugger debugger;
  runtime->execute(entry, args.c_str(), &debugger, false, 2);
  runtime->clearSyms();
  return debugger.failed ? 1 : 0;  // a run-time error is a failure, as under `krandle run`
}
