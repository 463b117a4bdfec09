// The language core seen from a host: its registrations, the string pool's bookkeeping, the object
// lists, and the run-time errors of arrays, data and integer division inside real runs.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc_registry.h"
#include "core/core_routines.h"
#include "core/objects.h"
#include "core/string_pool.h"
#include "host_support.h"
#include "krandle/host.h"
#include "runtime/modules.h"

namespace {

// The four type descriptors are data words holding their kinds, registered first.
TEST(CoreRegistry, TypeDescriptorsHoldTheirKinds) {
  const char* names[] = {"_krIntType", "_krFltType", "_krStrType", "_krCStrType"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(*reinterpret_cast<KrWord*>(host_test::routineAddress(names[i])), i + 1) << names[i];
}

struct CoreRun : ::testing::Test {
  void SetUp() override { basic_create(); }
  void TearDown() override { basic_destroy(); }
};

TEST_F(CoreRun, PoolBlocksOf512AndFifoReuse) {
  std::vector<StringObject*> made;
  for (int i = 0; i < 513; ++i) made.push_back(newString("x"));
  EXPECT_EQ(stringPoolBlocks(), 2u);
  EXPECT_EQ(activeStringCount(), 513);
  // The 513th node lies outside the first block; the first 512 are consecutive nodes of it.
  EXPECT_EQ(made[511], made[0] + 511);
  EXPECT_TRUE(made[512] < made[0] || made[512] >= made[0] + 512);
  // A released node comes back only after every older free node.
  releaseString(made[0]);
  StringObject* next = newString();
  EXPECT_NE(next, made[0]);
  EXPECT_EQ(next, made[512] + 1);
  for (auto* s : made) releaseString(s);
  releaseString(next);
  EXPECT_EQ(activeStringCount(), 0);
}

TEST_F(CoreRun, HelpersOwnTheirArguments) {
  StringObject* var = nullptr;
  StringObject* empty = krStrLoad(&var);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(activeStringCount(), 1);
  StringObject* a = krStrConst("ab");
  StringObject* b = krStrConst("cd");
  EXPECT_EQ(krStrConcat(a, b), a);
  EXPECT_EQ(view(a), "abcd");
  EXPECT_EQ(activeStringCount(), 2);
  krStrStore(&var, a);
  StringObject* copy = krStrLoad(&var);
  EXPECT_NE(copy, a);
  EXPECT_EQ(view(copy), "abcd");
  krStrStore(&var, copy);  // releases a
  EXPECT_EQ(activeStringCount(), 2);
  krStrRelease(var);
  krStrRelease(empty);
  EXPECT_EQ(activeStringCount(), 0);
  // Long texts grow past the small classes and keep embedded NULs.
  StringObject* s = newString(std::string_view("a\0b", 3));
  for (int i = 0; i < 10; ++i) s = krStrConcat(s, krStrLoad(&s));
  EXPECT_EQ(s->size, 3u << 10);
  EXPECT_EQ(s->data[s->size], 0);
  EXPECT_EQ(std::memcmp(s->data + 3069, "a\0b", 3), 0);
  releaseString(s);
}

TEST_F(CoreRun, CompareTable) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {{"abc", "abd", -1}, {"ab", "abc", -1}, {"b", "abc", 1},
               {"", "", 0},        {"\xc8", "z", 1},  {"same", "same", 0}};
  for (const Case& c : cases) {
    int r = krStrCompare(krStrConst(c.a), krStrConst(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_EQ(activeStringCount(), 0);
}

// Texts of every length around the 15 bytes that a node holds in its own slot, each one ending right
// before an unreadable page and followed, inside its page, by bytes that differ from text to text:
// Const must neither read into the next page nor let the bytes after a NUL change a length, a
// concatenation or a comparison.
TEST_F(CoreRun, TextsAroundTheShortLength) {
  long page = sysconf(_SC_PAGESIZE);
  char* pages =
      static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
  const size_t lengths[] = {0, 1, 3, 4, 7, 8, 14, 15, 16, 17, 31, 40};
  std::vector<std::string> texts{"\xc8"};
  for (size_t n : lengths) {
    texts.push_back(std::string(n, 'a'));
    if (n) texts.back().back() = static_cast<char>('a' + n % 3);
  }
  auto placed = [&](const std::string& text, bool atPageEnd, char filler) {
    static char near[64];
    char* at = atPageEnd ? pages + page - text.size() - 1 : near;
    if (!atPageEnd) std::memset(near, filler, sizeof near);
    std::memcpy(at, text.c_str(), text.size() + 1);
    return at;
  };
  for (const std::string& x : texts) {
    for (bool atEnd : {true, false}) {
      StringObject* s = krStrConst(placed(x, atEnd, 'q'));
      EXPECT_EQ(view(s), x);
      EXPECT_EQ(s->data[s->size], 0);
      releaseString(s);
    }
    for (const std::string& y : texts) {
      StringObject* a = krStrConst(placed(x, false, 'z'));
      StringObject* b = krStrConst(placed(y, true, 0));
      StringObject* joined = krStrConcat(a, b);
      EXPECT_EQ(view(joined), x + y);
      EXPECT_EQ(joined->data[joined->size], 0);
      releaseString(joined);
      int r = krStrCompare(krStrConst(placed(x, false, 'z')), krStrConst(placed(y, true, 0)));
      int expected = x.compare(y);
      EXPECT_EQ((r > 0) - (r < 0), (expected > 0) - (expected < 0)) << x << " vs " << y;
    }
  }
  // A second release of the same node changes nothing.
  StringObject* s = krStrConst("once");
  releaseString(s);
  releaseString(s);
  EXPECT_EQ(activeStringCount(), 0);
  munmap(pages, 2 * page);
}

TEST_F(CoreRun, DestroyFreesEveryRegisteredBlock) {
  for (int i = 0; i < 600; ++i) newString(std::string(300, 'y'));
  ArrayRecord array{nullptr, kStringKind, 1, {9}};
  krDimArray(&array);
  EXPECT_EQ(array.scales[0], 10);
  EXPECT_GT(coreBlockCount(), 2u);
  basic_destroy();
  EXPECT_EQ(coreBlockCount(), 0u);
  EXPECT_EQ(activeStringCount(), 0);
}

// Runs a plain function as the program; returns what the debugger was told.
std::vector<std::string> runCode(void (*code)()) {
  host_test::RecordingDebugger d;
  runtimeGetRuntime()->execute(code, "", &d, false, 0);
  return d.events;
}

// Laid out as the compiler does: data, kind, dimension count, bounds.
KrWord hugeArrayWords[] = {0, kIntKind, 2, 65535, 65536};
auto& hugeArray = *reinterpret_cast<ArrayRecord*>(hugeArrayWords);
ArrayRecord negativeArray{nullptr, kIntKind, 1, {-2}};
KrWord dataTable[] = {1, 3, 2, 0, 4, 0, 0, 0};
KrWord badData[] = {3, 0};

TEST(CoreErrors, RunTimeErrorsEndTheRun) {
  static uintptr_t dim, readInt, mod;
  dim = host_test::routineAddress("_krDimArray");
  readInt = host_test::routineAddress("_krReadInt");
  mod = host_test::routineAddress("_krMod");
  struct Case {
    void (*code)();
    const char* event;
  } cases[] = {
      {[] { reinterpret_cast<void (*)(ArrayRecord*)>(dim)(&hugeArray); }, "error:Array size out of range"},
      {[] { reinterpret_cast<void (*)(ArrayRecord*)>(dim)(&negativeArray); },
       "error:Array size out of range"},
      {[] {
         krRestore(dataTable + 6);
         reinterpret_cast<int (*)()>(readInt)();
       },
       "error:Out of data"},
      {[] {
         krRestore(badData);
         reinterpret_cast<int (*)()>(readInt)();
       },
       "error:Bad data type"},
      {[] { reinterpret_cast<int (*)(int, int)>(mod)(7, 0); }, "error:Integer divide by zero"},
      {[] { host_test::routine<void()>("_krNullObjEx")(); }, "error:Object does not exist"},
      {[] { host_test::routine<void()>("_krVecBoundsEx")(); }, "error:Vector index out of bounds"},
      {[] { host_test::routine<void()>("_krArrayBoundsEx")(); }, "error:Array index out of bounds"},
  };
  for (const Case& c : cases) EXPECT_EQ(runCode(c.code), std::vector<std::string>{c.event});
  // The failed Dim left its descriptor as it was.
  EXPECT_EQ(hugeArrayWords[3], 65535);
  EXPECT_EQ(hugeArrayWords[4], 65536);
  EXPECT_EQ(hugeArray.data, nullptr);
}

// A type with one integer field, laid out in the module's data as the compiler lays it out; it outlives
// every run of the code that uses it.
KrWord ballTypeWords[] = {kObjectKind, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 1, 0};
auto& ballType = *reinterpret_cast<ObjectType*>(ballTypeWords);
struct BallRun {
  bool listEmptyAtStart = false;
  int walked = 0, sum = 0;
} ballRun;
ObjectRecord* (*objNew)(ObjectType*);
ObjectRecord* (*objFirst)(ObjectType*);
int32_t (*eachFirst)(ObjectRecord**, ObjectType*);
int32_t (*eachNext)(ObjectRecord**);

// Makes 600 balls (two record pools) and walks them with For Each.
void ballProgram() {
  ballRun.listEmptyAtStart = objFirst(&ballType) == nullptr;
  for (int i = 0; i < 600; ++i) objNew(&ballType)->fields[0] = i;
  ObjectRecord* var = nullptr;
  for (int more = eachFirst(&var, &ballType); more; more = eachNext(&var)) {
    ++ballRun.walked;
    ballRun.sum += var->fields[0];
  }
}

// A host runs the same linked code twice: the type's lists start empty each time, although the first
// run's record pools are gone.
TEST(CoreObjects, SameCodeRunsTwice) {
  ballTypeWords[1 + 1] = ballTypeWords[1 + 2] = reinterpret_cast<KrWord>(&ballType.used);
  ballTypeWords[6 + 1] = ballTypeWords[6 + 2] = reinterpret_cast<KrWord>(&ballType.free);
  ballTypeWords[12] = reinterpret_cast<KrWord>(&krIntType);
  objNew = host_test::routine<ObjectRecord*(ObjectType*)>("_krObjNew");
  objFirst = host_test::routine<ObjectRecord*(ObjectType*)>("_krObjFirst");
  eachFirst = host_test::routine<int32_t(ObjectRecord**, ObjectType*)>("_krObjEachFirst");
  eachNext = host_test::routine<int32_t(ObjectRecord**)>("_krObjEachNext");
  for (int run = 0; run < 2; ++run) {
    ballRun = {};
    EXPECT_EQ(runCode(ballProgram), std::vector<std::string>{"info:Program has ended"});
    EXPECT_TRUE(ballRun.listEmptyAtStart) << "run " << run;
    EXPECT_EQ(ballRun.walked, 600);
    EXPECT_EQ(ballRun.sum, 599 * 600 / 2);
    EXPECT_EQ(ballType.used.next, &ballType.used);
    EXPECT_EQ(ballType.used.prev, &ballType.used);
    EXPECT_EQ(ballType.free.next, &ballType.free);
    EXPECT_EQ(ballType.free.prev, &ballType.free);
  }
}

TEST(CoreArith, Table) {
  EXPECT_EQ(krMod(-7, 3), -1);
  EXPECT_EQ(krMod(7, -3), 1);
  EXPECT_EQ(krMod(INT32_MIN, -1), 0);
  EXPECT_EQ(krAbs(INT32_MIN), INT32_MIN);
  EXPECT_EQ(krAbs(-4), 4);
  EXPECT_EQ(krSgn(0), 0);
  EXPECT_EQ(krSgn(-9), -1);
  EXPECT_EQ(krFSgn(-0.0f), 0.0f);
  EXPECT_EQ(krFSgn(-2.0f), -1.0f);
  EXPECT_TRUE(std::signbit(krFAbs(-0.0f)));
  EXPECT_EQ(krFMod(-7.5f, 2.0f), -1.5f);
  EXPECT_EQ(krFPow(2.0f, 10.0f), 1024.0f);
}

}  // namespace
