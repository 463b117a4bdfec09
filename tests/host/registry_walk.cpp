// The symbol registry as a host enumerates it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "krandle/host.h"
#include "runtime/registry.h"

namespace {

std::vector<std::pair<const char*, uint32_t>> walk;
void record(const char* d, uint32_t a) { walk.emplace_back(d, a); }

TEST(Registry, EnumerationMatchesTheWalkAndRepeats) {
  walk.clear();
  runtime_register(record);
  krandle::HostRuntime* h = runtimeGetRuntime();
  for (int round = 0; round < 2; ++round) {
    std::map<std::string, int> seen;
    size_t count = 0;
    while (const char* d = h->nextSym()) {
      ++count;
      // symValue answers for that very pointer during the walk, and not for a copy of its text.
      uint32_t expected = 0;
      for (auto& [decl, addr] : walk)
        if (decl == d) expected = addr;
      EXPECT_EQ(static_cast<uint32_t>(h->symValue(d)), expected) << d;
      std::string copy = d;
      if (copy.c_str() != d) {
        EXPECT_EQ(h->symValue(copy.c_str()), -1) << d;
      }
      ++seen[d];
    }
    EXPECT_EQ(count, walk.size());
    for (auto& [d, n] : seen) EXPECT_EQ(n, 1) << d;
  }
  // After the enumeration ended the registry is empty again.
  if (!walk.empty()) {
    EXPECT_EQ(h->symValue(walk[0].first), -1);
  }
}

TEST(Registry, ClearSymsRestartsTheEnumeration) {
  krandle::HostRuntime* h = runtimeGetRuntime();
  const char* first = h->nextSym();
  h->clearSyms();
  EXPECT_EQ(h->nextSym(), first);
  h->clearSyms();
}

}  // namespace
