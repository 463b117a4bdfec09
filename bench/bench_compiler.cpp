// The compiler's speed: a generated program of 10 000 lines (functions, types, loops, strings) compiled
// into a module, against gcc alone compiling the C that the compiler wrote for it.
#include <sys/wait.h>
#include <unistd.h>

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
  bool ok = basic::compileFile(source, options, program, messages);
  double compile = seconds(start);
  if (!ok) {
    std::fprintf(stderr, "%s", messages.c_str());
    return 1;
  }
  start = std::chrono::steady_clock::now();
  std::string gcc =
      "gcc -m32 -O2 -fno-pic -ffreestanding -fwrapv -msse2 -mfpmath=sse -ffp-contract=off -w -c " + c +
      " -o " + object;
  if (std::system(gcc.c_str()) != 0) return 1;
  double gccAlone = seconds(start);
  std::system(("rm -rf " + dir).c_str());
  std::printf(
      "compile 10 000 lines: %.2f s (program %zu bytes); gcc alone on its C: %.2f s; front end and module "
      "%.2f "
      "s\n",
      compile, program.size(), gccAlone, compile - gccAlone);
  std::printf("ratio: %.2f x the time of gcc alone\n", compile / gccAlone);
  return 0;
}
