// The compiler's speed: a generated program of 10 000 lines (functions, types, loops, strings) compiled
// into a module, against gcc alone compiling the C that the compiler wrote for it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "compiler/compile.h"
#include "generated_program.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor seconds used so far by this process and the children it waited for (gcc): on a machine
// that other work keeps busy the clock also counts the time spent waiting for a processor.
double cpuSeconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u;
    getrusage(who, &u);
    total += u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }
  return total;
}

}  // namespace

int main() {
  std::string dir = "/tmp/krandle-bench-compiler-" + std::to_string(getpid());
  std::string source = dir + "/big.bb", c = dir + "/big.c", object = dir + "/big.o";
  if (std::system(("mkdir -p " + dir).c_str()) != 0) return 1;
  std::ofstream(source) << generateProgram(10000);

  basic::CompileOptions options;
  options.keepC = c;
  std::vector<uint8_t> program;
  std::string messages;
  auto start = std::chrono::steady_clock::now();
  double cpuStart = cpuSeconds();
  bool ok = basic::compileFile(source, options, program, messages);
  double compile = seconds(start), compileCpu = cpuSeconds() - cpuStart;
  if (!ok) {
    std::fprintf(stderr, "%s", messages.c_str());
    return 1;
  }
  start = std::chrono::steady_clock::now();
  cpuStart = cpuSeconds();
  // gcc as the compiler runs it for this build's programs.
#if defined(__i386__)
  const char* target = "-m32 -fno-pic -msse2 -mfpmath=sse -c";
#else
  const char* target = "-fPIC -shared -nostdlib -Wl,-z,defs";
#endif
  std::string gcc = std::string(
                        "gcc -O2 -ffreestanding -fwrapv -ffp-contract=off -fno-stack-protector "
                        "-fno-asynchronous-unwind-tables -fno-builtin -fno-strict-aliasing "
                        "-fno-tree-loop-distribute-patterns -w ") +
                    target + " " + c + " -o " + object;
  if (std::system(gcc.c_str()) != 0) return 1;
  double gccAlone = seconds(start), gccCpu = cpuSeconds() - cpuStart;
  // The front end alone: reading, parsing, checking and writing the C, without gcc (the best of three).
  double frontEnd = 1e30;
  for (int round = 0; round < 3; ++round) {
    basic::CompileOptions check;
    check.checkOnly = true;
    cpuStart = cpuSeconds();
    std::vector<uint8_t> none;
    basic::compileFile(source, check, none, messages);
    frontEnd = std::min(frontEnd, cpuSeconds() - cpuStart);
  }
  std::system(("rm -rf " + dir).c_str());
  std::printf("compile 10 000 lines: %.2f s (program %zu bytes); gcc alone on its C: %.2f s\n", compile,
              program.size(), gccAlone);
  std::printf("in processor time: compile %.2f s, gcc alone %.2f s\n", compileCpu, gccCpu);
  std::printf("front end (no gcc, processor time): %.3f s, %.1f %% of the compile\n", frontEnd,
              100 * frontEnd / compileCpu);
  std::printf("ratio: %.2f x the time of gcc alone\n", compile / gccAlone);
  return 0;
}
