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
#include "tools/krandle/pe_resource.h"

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

// The PE resource reader on the suite's own Windows game executable (tests/portable): every cut, every
// byte set to edge values, then random mutations. Whatever it returns, a found
// resource lies inside the bytes given and every other outcome says why.
TEST(Fuzz, PeResourceReader) {
  const std::vector<uint8_t> original = readBytes(std::string(KR_TEST_BINARY_DIR) + "/portable/pe_game.exe");
  const std::vector<uint8_t> module = readBytes(std::string(KR_TEST_BINARY_DIR) + "/portable/pe_game.kmod");
  ASSERT_FALSE(original.empty());
  auto lookup = [](const std::vector<uint8_t>& b) {
    std::span<const uint8_t> data;
    std::string error;
    PeLookup r = findPeResource(b, kResourceTypeRcData, kModuleResourceId, data, error);
    if (r == PeLookup::Found) {
      EXPECT_TRUE(data.data() >= b.data() && data.data() + data.size() <= b.data() + b.size());
    } else {
      EXPECT_FALSE(error.empty());
    }
    return std::make_pair(r, data);
  };
  auto [found, data] = lookup(original);
  ASSERT_EQ(found, PeLookup::Found);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.end()), module);

  for (size_t n = 0; n < original.size(); ++n)
    lookup(std::vector<uint8_t>(original.begin(), original.begin() + n));
  // The file is a few kilobytes: every byte of it set to each edge value.
  for (size_t at = 0; at < original.size(); ++at)
    for (uint8_t v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::vector<uint8_t> b = original;
      b[at] = v;
      lookup(b);
    }
  std::mt19937 rng(91011);
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> b = original;
    for (int k = 1 + int(rng() % 3); k > 0; --k) mutate(b, rng);
    lookup(b);
  }
}

}  // namespace
