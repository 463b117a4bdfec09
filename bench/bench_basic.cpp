// Compiled BASIC against the same algorithms written in C against the same run-time
// (bench/basic_vs_c/NAME.bb and NAME.c): array sums, string building, object lists with For Each,
// float math. Each program times itself with MilliSecs and logs the milliseconds, then a check value
// that must agree between the two.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "host/linker.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"
#include "tools/krandle/module_builder.h"

namespace {

struct LogDebugger final : QuietDebugger {
  std::vector<std::string> lines;
  void debugLog(const char* text) override { lines.push_back(text ? text : ""); }
};

std::vector<std::string> runImage(const ModuleImage& image) {
  std::vector<uint8_t> bytes = serializeModuleImage(image);
  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkTable table = runtimeLinkTable(*runtime);
  CodeEntry entry =
      entryOrExit(linkImageBytes(bytes.data(), bytes.size(), table), FailureDisplay::StandardError);
  LogDebugger debugger;
  runtime->execute(entry, "", &debugger, false, 0);
  return debugger.lines;
}

bool buildC(const std::string& source, ModuleImage& image) {
  std::string object = "/tmp/krandle-bench-basic-" + std::to_string(getpid()) + ".o";
  std::string gcc =
      "gcc -m32 -c -fno-pic -mno-sse -mfpmath=387 -O2 -fno-stack-protector "
      "-fno-asynchronous-unwind-tables -fno-builtin -ffreestanding -I" KR_SOURCE_DIR
      "/tests/include -I" KR_BINARY_DIR "/include " +
      source + " -o " + object;
  if (std::system(gcc.c_str()) != 0) return false;
  std::vector<InputObject> objects(1);
  FILE* f = std::fopen(object.c_str(), "rb");
  std::vector<uint8_t> bytes;
  for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  if (f) std::fclose(f);
  unlink(object.c_str());
  std::string error;
  return loadObject(object, std::move(bytes), objects[0], error) &&
         buildModule(objects, "main", image, error);
}

}  // namespace

int main() {
  int status = 0;
  for (const char* name : {"arrays", "strings", "objects", "floats"}) {
    std::string base = std::string(KR_SOURCE_DIR) + "/bench/basic_vs_c/" + name;
    ModuleImage basicImage, cImage;
    std::vector<uint8_t> basicBytes;
    std::string messages;
    if (!basic::compileFile(base + ".bb", {}, basicBytes, messages) ||
        !parseModuleImage(basicBytes.data(), basicBytes.size(), basicImage, &messages) ||
        !buildC(base + ".c", cImage)) {
      std::fprintf(stderr, "%s: cannot build: %s\n", name, messages.c_str());
      return 1;
    }
    std::vector<std::string> b = runImage(basicImage), c = runImage(cImage);
    if (b.size() != 2 || c.size() != 2 || b[1] != c[1]) {
      std::fprintf(stderr, "%s: the two programs disagree\n", name);
      status = 1;
      continue;
    }
    double bm = std::atof(b[0].c_str()), cm = std::atof(c[0].c_str());
    std::printf("%-8s BASIC %6.0f ms, C %6.0f ms: %.2f x the speed of C\n", name, bm, cm,
                bm > 0 ? cm / bm : 0.0);
  }
  return status;
}
