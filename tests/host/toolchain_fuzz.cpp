// Bounded random mutation of module images and of ELF objects: whatever the bytes, the readers and the
// builder give a result or an error, never a crash or a read outside the input (run under the
// sanitizers to see the latter). Seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <random>

#include "host/linker.h"
#include "host/module_image.h"
#include "toolchain_support.h"
#include "tools/krandle/module_builder.h"

namespace {

using namespace toolchain_test;

// One random change: flipped bytes, a 32-bit field set to an edge value, a cut, or a repeated chunk.
void mutate(std::vector<uint8_t>& b, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  switch (pick(4)) {
    case 0:
      for (size_t i = 0, k = 1 + pick(4); i < k && !b.empty(); ++i)
        b[pick(b.size())] ^= uint8_t(1 + pick(255));
      break;
    case 1: {
      if (b.size() < 4) break;
      const uint32_t edges[] = {0,
                                1,
                                4,
                                0x7fffffff,
                                0x80000000,
                                0xffffffff,
                                0xfffffffc,
                                uint32_t(b.size()),
                                uint32_t(b.size() - 1),
                                uint32_t(b.size() + 1),
                                uint32_t(rng())};
      uint32_t v = edges[pick(std::size(edges))];
      std::memcpy(&b[pick(b.size() - 3)], &v, 4);
      break;
    }
    case 2:
      b.resize(pick(b.size() + 1));
      break;
    default: {
      if (b.empty()) break;
      size_t from = pick(b.size()), len = 1 + pick(std::min<size_t>(64, b.size() - from));
      std::vector<uint8_t> chunk(b.begin() + from, b.begin() + from + len);
      b.insert(b.begin() + pick(b.size() + 1), chunk.begin(), chunk.end());
    }
  }
}

TEST(Fuzz, ModuleImageReaderAndLinker) {
  ModuleImage seed;
  seed.code.assign(40, 0x90);
  seed.symbols = {{"main", 0}, {"_vscore", 36}, {"@0.2:.data", 20}};
  seed.relative = {{"_fdebuglog", 1}, {"main", 6}};
  seed.absolute = {{"_vscore", 10}, {"__krStrConst", 30}};
  const std::vector<uint8_t> original = serializeModuleImage(seed);
  std::mt19937 rng(1234);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> b = original;
    for (int k = 1 + int(rng() % 3); k > 0; --k) mutate(b, rng);
    ModuleImage m;
    if (!parseModuleImage(b.data(), b.size(), m)) continue;
    ++accepted;
    // Resolve every name so that the linker patches every site it was given.
    LinkTable table;
    for (auto* t : {&m.relative, &m.absolute})
      for (const ImageEntry& e : *t) table[e.name] = 0x1000;
    LinkResult r = linkImage(m, table);
    ASSERT_EQ(r.status, LinkResult::Status::Ok) << r.detail;
    munmap(reinterpret_cast<void*>(r.entry), m.code.size());
  }
  EXPECT_GT(accepted, 0);
  std::printf("%d of 20000 mutated images accepted\n", accepted);
}

const char kSeedObject[] = R"(
extern int external(int);
extern int shared;
static int table[4] = {1, 2, 3, 4};
int counter;
const char* text = "text";
int (*hook)(int) = external;
__attribute__((noipa)) static int helper(int v) { return table[v & 3] + shared; }
int main(void) { counter += helper(external(counter)); return hook(counter) + text[0]; }
)";

TEST(Fuzz, ElfReaderAndModuleBuilder) {
  TempDir temp;
  ASSERT_EQ(compileC(temp.path, "seed", kSeedObject), "");
  const std::vector<uint8_t> original = readBytes(temp.path + "/seed.o");
  {
    std::vector<InputObject> objects(1);
    std::string error;
    ModuleImage image;
    ASSERT_TRUE(loadObject("seed.o", original, objects[0], error)) << error;
    ASSERT_TRUE(buildModule(objects, "main", image, error)) << error;
  }
  std::mt19937 rng(5678);
  int built = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> b = original;
    for (int k = 1 + int(rng() % 3); k > 0; --k) mutate(b, rng);
    std::vector<InputObject> objects(1);
    std::string error;
    if (!loadObject("fuzz.o", std::move(b), objects[0], error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ModuleImage image;
    if (!buildModule(objects, "main", image, error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++built;
    // Whatever the builder accepts, the module reader accepts too.
    std::vector<uint8_t> bytes = serializeModuleImage(image);
    ModuleImage back;
    std::string why;
    EXPECT_TRUE(parseModuleImage(bytes.data(), bytes.size(), back, &why)) << why;
  }
  EXPECT_GT(built, 0);
  std::printf("%d of 20000 mutated objects built\n", built);
}

}  // namespace
