// Compiled BASIC against the same algorithms written in C against the same run-time
// (bench/basic_vs_c/NAME.bb and NAME.c): array sums, string building, object lists with For Each,
// float math, and Peek and Poke against the bank's memory reached inline. Each program times itself with
// MilliSecs and logs the milliseconds, then a check value that must agree between the two.
//
// The i386 build links both as module images (the C through `krandle build`'s module builder). A native
// build loads both as native programs: the C is compiled with the compiler's own flags against a kr.h
// written here, which declares the run-time through the same link table as compiled BASIC does.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/c_prelude.h"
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

CodeEntry link(const std::vector<uint8_t>& bytes) {
  krandle::HostRuntime* runtime = runtimeGetRuntime();
  runtime->setInstance(dlopen(nullptr, RTLD_LAZY));
  LinkTable table = runtimeLinkTable(*runtime);
  return entryOrExit(linkProgramBytes(bytes.data(), bytes.size(), table), FailureDisplay::StandardError);
}

double threadMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The lines a run logs; `cpu` gets the processor time of the run (the program runs on this thread),
// which a busy machine does not stretch as it stretches the clock.
std::vector<std::string> run(CodeEntry entry, double& cpu) {
  LogDebugger debugger;
  double start = threadMilliseconds();
  runtimeGetRuntime()->execute(entry, "", &debugger, false, 0);
  cpu = threadMilliseconds() - start;
  return debugger.lines;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

#if defined(__i386__)

bool buildC(const std::string& source, std::vector<uint8_t>& program) {
  std::string object = "/tmp/krandle-bench-basic-" + std::to_string(getpid()) + ".o";
  std::string gcc =
      "gcc -m32 -c -fno-pic -mno-sse -mfpmath=387 -O2 -fno-stack-protector "
      "-fno-asynchronous-unwind-tables -fno-builtin -ffreestanding -I" KR_SOURCE_DIR
      "/tests/include -I" KR_BINARY_DIR "/include " +
      source + " -o " + object;
  if (std::system(gcc.c_str()) != 0) return false;
  std::vector<InputObject> objects(1);
  std::vector<uint8_t> bytes;
  bool read = readFile(object, bytes);
  unlink(object.c_str());
  std::string error;
  ModuleImage image;
  if (!read || !loadObject(object, std::move(bytes), objects[0], error) ||
      !buildModule(objects, "main", image, error))
    return false;
  program = serializeModuleImage(image);
  return true;
}

#else

// The baselines' kr.h in a native build: the compiled programs' own prelude (value types, helper
// routines through the link table), the few commands the baselines call, and their link table.
std::string nativeHeader() {
  basic::LinkTableWriter links(basic::Linkage::LinkTable);
  std::string h = "#define KR_HAVE_WORD 1\n" + basic::cPrelude(basic::Linkage::LinkTable, links);
  h += links.declare("int", "_fmillisecs", "void");
  h += links.declare("void", "_fdebuglog", "Str text");
  h += links.declare("float", "_fsqr", "float v");
  h += links.declare("int", "_flen", "Str s");
  h += links.declare("Str", "_fmid", "Str s, int start, int count");
  h += links.declare("int", "_fcreatebank", "int size");
  h += links.declare("void", "_ffreebank", "int bank");
  h += links.table();
  h += R"C(#define S(text) __krStrConst(text)
static inline void sayInt(int v) { _fdebuglog(__krStrFromInt(v)); }
static inline void sayFloat(float v) { _fdebuglog(__krStrFromFloat(v)); }
)C";
  return h;
}

bool buildC(const std::string& source, std::vector<uint8_t>& program) {
  std::string dir = "/tmp/krandle-bench-basic-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  std::ofstream(dir + "/kr.h") << nativeHeader();
  std::string object = dir + "/baseline.so";
  std::string gcc =
      "gcc -O2 -ffreestanding -fwrapv -ffp-contract=off -fno-stack-protector "
      "-fno-asynchronous-unwind-tables -fno-builtin -fno-strict-aliasing -w -fPIC -shared -nostdlib "
      "-Wl,-z,defs -I" +
      dir + " " + source + " -o " + object;
  bool ok = std::system(gcc.c_str()) == 0 && readFile(object, program);
  unlink(object.c_str());
  unlink((dir + "/kr.h").c_str());
  rmdir(dir.c_str());
  return ok;
}

#endif

}  // namespace

int main() {
  int status = 0;
  for (const char* name : {"arrays", "strings", "objects", "floats", "banks"}) {
    std::string base = std::string(KR_SOURCE_DIR) + "/bench/basic_vs_c/" + name;
    std::vector<uint8_t> basicProgram, cProgram;
    std::string messages;
    if (!basic::compileFile(base + ".bb", {}, basicProgram, messages) || !buildC(base + ".c", cProgram)) {
      std::fprintf(stderr, "%s: cannot build: %s\n", name, messages.c_str());
      return 1;
    }
    // The best of a few runs of each, taken in turn, so that a busy machine slows both alike. Each run
    // is a fresh copy of the program (a run leaves its arrays and objects released).
    double bm = 1e30, cm = 1e30, bCpu = 1e30, cCpu = 1e30;
    bool agree = true;
    for (int round = 0; round < 3 && agree; ++round) {
      double bc = 0, cc = 0;
      std::vector<std::string> b = run(link(basicProgram), bc), c = run(link(cProgram), cc);
      agree = b.size() == 2 && c.size() == 2 && b[1] == c[1];
      if (!agree) break;
      bm = std::min(bm, std::atof(b[0].c_str())), cm = std::min(cm, std::atof(c[0].c_str()));
      bCpu = std::min(bCpu, bc), cCpu = std::min(cCpu, cc);
    }
    if (!agree) {
      std::fprintf(stderr, "%s: the two programs disagree\n", name);
      status = 1;
      continue;
    }
    std::printf(
        "%-8s BASIC %6.0f ms, C %6.0f ms: %.2f x the speed of C; processor time %6.0f / %6.0f ms: "
        "%.2f x\n",
        name, bm, cm, bm > 0 ? cm / bm : 0.0, bCpu, cCpu, bCpu > 0 ? cCpu / bCpu : 0.0);
  }
  return status;
}
