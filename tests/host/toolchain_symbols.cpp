// `krandle symbols` lists every declaration of the run-time, one a line, in registration order.
#include <gtest/gtest.h>

#include "runtime/registry.h"
#include "toolchain_support.h"

namespace {

using namespace toolchain_test;

std::string walked;
void collect(const char* declaration, uintptr_t) { walked += std::string(declaration) + "\n"; }

TEST(Symbols, ListTheRegistrationWalk) {
  runtime_register(collect);
  TempDir temp;
  ProcessResult r = runProcess({tool("krandle"), "symbols"}, temp.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("End\n", 0), 0u) << r.out.substr(0, 40);
  EXPECT_EQ(r.out, walked);
}

}  // namespace
