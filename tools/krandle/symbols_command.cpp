// krandle symbols: every declaration of the run-time, one a line, in registration order.
#include <cstdio>

#include "runtime/registry.h"
#include "tools/krandle/commands.h"

int symbolsCommand(const Args& args) {
  if (!args.empty()) {
    std::fputs("usage: krandle symbols\n", stderr);
    return 2;
  }
  runtime_register([](const char* declaration, uintptr_t) { std::puts(declaration); });
  return 0;
}
