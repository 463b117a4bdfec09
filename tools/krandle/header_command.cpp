// krandle header [-o FILE]: the C header of every registered command and helper routine.
#include <cstdio>

#include "runtime/registry.h"
#include "tools/krandle/c_header.h"
#include "tools/krandle/commands.h"

namespace {

std::vector<std::string> registeredDeclarations() {
  // The callback captures nothing, so it reaches the local vector through this static pointer,
  // which points at that vector only while runtime_register runs.
  static std::vector<std::string>* out;
  std::vector<std::string> declarations;
  out = &declarations;
  runtime_register([](const char* declaration, uintptr_t) { out->emplace_back(declaration); });
  out = nullptr;
  return declarations;
}

}  // namespace

int headerCommand(const Args& args) {
  // Takes either no arguments (the header goes to standard output) or exactly -o FILE; anything
  // else is a usage error with exit 2.
  if (!args.empty() && !(args.size() == 2 && args[0] == "-o")) {
    std::fputs("usage: krandle header [-o FILE]\n", stderr);
    return 2;
  }
  std::string header, error;
  if (!generateCHeader(registeredDeclarations(), header, error))
    return std::fprintf(stderr, "krandle header: %s\n", error.c_str()), 1;
  // Exits 1 when fputs reports a failure.
  if (args.empty()) return std::fputs(header.c_str(), stdout) < 0 ? 1 : 0;
  if (!writeFile(args[1], std::vector<uint8_t>(header.begin(), header.end()), 0644, error))
    return std::fprintf(stderr, "krandle header: %s\n", error.c_str()), 1;
  return 0;
}
