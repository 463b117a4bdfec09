// The language core seen from a host: its registrations, the string pool's bookkeeping, the object
// lists, and the run-time errors of arrays, data and integer division inside real runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc_registry.h"
#include "core/core_routines.h"
#include "core/objects.h"
#include "core/string_pool.h"
#include "krandle/host.h"
#include "runtime/modules.h"

namespace {

std::vector<std::pair<std::string, uint32_t>> registered;
void record(const char* d, uint32_t a) { registered.emplace_back(d, a); }

TEST(CoreRegistry, FiftyDeclarationsInTableOrder) {
  registered.clear();
  basic_register(record);
  const char* names[] = {
      "_krIntType",      "_krFltType",       "_krStrType",       "_krCStrType",    "_krStrLoad",
      "_krStrRelease",   "_krStrStore",      "_krStrCompare",    "_krStrConcat",   "_krStrToInt",
      "_krStrFromInt",   "_krStrToFloat",    "_krStrFromFloat",  "_krStrConst",    "_krDimArray",
      "_krUndimArray",   "_krArrayBoundsEx", "_krVecAlloc",      "_krVecFree",     "_krVecBoundsEx",
      "_krObjNew",       "_krObjDelete",     "_krObjDeleteEach", "_krObjRelease",  "_krObjStore",
      "_krObjCompare",   "_krObjNext",       "_krObjPrev",       "_krObjFirst",    "_krObjLast",
      "_krObjInsBefore", "_krObjInsAfter",   "_krObjEachFirst",  "_krObjEachNext", "_krObjToStr",
      "_krObjToHandle",  "_krObjFromHandle", "_krNullObjEx",     "_krRestore",     "_krReadInt",
      "_krReadFloat",    "_krReadStr",       "_krAbs",           "_krSgn",         "_krMod",
      "_krFAbs",         "_krFSgn",          "_krFMod",          "_krFPow",        "RuntimeStats"};
  ASSERT_EQ(registered.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(registered[i].first, names[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*reinterpret_cast<int32_t*>(registered[i].second), i + 1);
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

// A run whose compiled code is a plain function; returns the debugger's last event.
struct LastEvent : krandle::Debugger {
  std::string event;
  void debugRun() override {}
  void debugStop() override {}
  void debugStmt(int, int) override {}
  void debugEnter(int, int, int) override {}
  void debugLeave() override {}
  void debugInfo(const char* m) override { event = std::string("info:") + m; }
  void debugError(const char* m) override { event = std::string("error:") + m; }
  void debugLog(const char*) override {}
  int debugSys(void*) override { return 0; }
};

uint32_t routine(const char* name) {
  registered.clear();
  basic_register(record);
  for (auto& [d, a] : registered)
    if (d == name) return a;
  return 0;
}

std::string runCode(void (*code)()) {
  LastEvent d;
  runtimeGetRuntime()->execute(code, "", &d, false, 0);
  return d.event;
}

// Laid out as the compiler does: data, kind, dimension count, bounds.
int32_t hugeArrayWords[] = {0, kIntKind, 2, 65535, 65536};
auto& hugeArray = *reinterpret_cast<ArrayRecord*>(hugeArrayWords);
ArrayRecord negativeArray{nullptr, kIntKind, 1, {-2}};
int32_t dataTable[] = {1, 3, 2, 0, 4, 0, 0, 0};
int32_t badData[] = {3, 0};

TEST(CoreErrors, RunTimeErrorsEndTheRun) {
  static uint32_t dim, readInt, mod;
  dim = routine("_krDimArray");
  readInt = routine("_krReadInt");
  mod = routine("_krMod");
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
      {[] { reinterpret_cast<void (*)()>(routine("_krNullObjEx"))(); }, "error:Object does not exist"},
      {[] { reinterpret_cast<void (*)()>(routine("_krVecBoundsEx"))(); },
       "error:Krandle array index out of bounds"},
      {[] { reinterpret_cast<void (*)()>(routine("_krArrayBoundsEx"))(); },
       "error:Array index out of bounds"},
  };
  for (const Case& c : cases) EXPECT_EQ(runCode(c.code), c.event);
  // The failed Dim left its descriptor as it was.
  EXPECT_EQ(hugeArrayWords[3], 65535);
  EXPECT_EQ(hugeArrayWords[4], 65536);
  EXPECT_EQ(hugeArray.data, nullptr);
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
