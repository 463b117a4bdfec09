// `krandle build` on real objects from gcc: several objects with cross references, local and global
// data, pointers in data, a zero-filled counter and an entry that is not the first function; and the
// errors for what a module cannot express.
#include <gtest/gtest.h>

#include "toolchain_support.h"

namespace {

using namespace toolchain_test;

// The include directories are joined with "-I" at compile time, so each macro must expand to a
// string literal.
const char kIncludes[] = "-I" KR_TEST_SOURCE_DIR "/include";
const char kGeneratedIncludes[] = "-I" KR_GENERATED_INCLUDE_DIR;

// Traced output: first() prints "first", ops[0](table[1], twice(3)) is add(20, 6) = 26, counter
// goes 0 → 5 and bump() gives 6, then both strings. noipa keeps add and first out of line, so they
// are reached through real calls and a function pointer stored in data.
const char kMainObject[] = R"(#include "kr.h"
extern int counter;
extern const char* bname;
int twice(int v);
int bump(void);
static int table[3] = {10, 20, 30};
__attribute__((noipa)) static int add(int a, int b) { return a + b; }
int (*ops[])(int, int) = {add};
const char* greeting = "from a";
__attribute__((noipa)) static void first(void) { say("first"); }
int main(void) {
  first();
  sayInt(ops[0](table[1], twice(3)));
  counter += 5;
  sayInt(bump());
  say(greeting);
  say(bname);
  return 0;
}
)";

// counter has no initialiser, so it is the zero-filled datum; other follows twice and bump, so it
// is not the first function.
const char kOtherObject[] = R"(#include "kr.h"
int counter;
const char* bname = "from b";
int twice(int v) { return 2 * v; }
int bump(void) { return ++counter; }
void other(void) { say("other entry"); }
)";

TEST(Build, ObjectsLinkIntoOneRunnableModule) {
  TempDir temp;
  const std::string& dir = temp.path;
  // An empty string from compileC means gcc succeeded; anything else is its diagnostic.
  ASSERT_EQ(compileC(dir, "a", kMainObject, {kIncludes, kGeneratedIncludes}), "");
  ASSERT_EQ(compileC(dir, "b", kOtherObject, {kIncludes, kGeneratedIncludes}), "");
  ProcessResult b =
      runProcess({tool("krandle"), "build", dir + "/a.o", dir + "/b.o", "-o", dir + "/m.kmod"}, dir);
  ASSERT_EQ(b.status, 0) << b.err;
  ProcessResult r = runProcess({tool("krandle"), "run", dir + "/m.kmod"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  // The counter starts at zero in the built module, otherwise bump() would not give 6.
  EXPECT_EQ(r.out, "first\n26\n6\nfrom a\nfrom b\n");

  // Reversing the object order and naming other as the entry shows that the entry is chosen by
  // name, not by position.
  b = runProcess(
      {tool("krandle"), "build", dir + "/b.o", dir + "/a.o", "--entry", "other", "-o", dir + "/o.kmod"}, dir);
  ASSERT_EQ(b.status, 0) << b.err;
  r = runProcess({tool("krandle"), "run", dir + "/o.kmod"}, dir);
  EXPECT_EQ(r.out, "other entry\n");

  ProcessResult dump = runProcess({tool("krandle"), "dump", dir + "/m.kmod"}, dir);
  EXPECT_EQ(dump.status, 0);
  // The dump must show each table heading and these names, each on its own line after a leading
  // space.
  for (const char* expected : {"symbols:", "relative relocations:", "absolute relocations:", " main\n",
                               " counter\n", " _fdebuglog\n"})
    EXPECT_NE(dump.out.find(expected), std::string::npos) << expected << "\n" << dump.out;
}

struct ErrorCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> sources;  // name, C text ("" = not C: a text file)
  std::vector<std::string> flags;
  const char* expected;
};

TEST(Build, ErrorsNameTheCause) {
  const std::vector<ErrorCase> cases = {
      {"PIC",
       {{"p", "int g; int get(void) { return g; } int main(void) { return get(); }"}},
       {"-fpic"},
       "position-independent relocation"},
      {"duplicate",
       {{"d1", "int dup = 1; int main(void) { return dup; }"}, {"d2", "int dup = 2;"}},
       {},
       "duplicate definition of 'dup'"},
      {"no entry", {{"n", "int notmain(void) { return 0; }"}}, {}, "the entry 'main' is not defined"},
      {"16-bit relocation",
       {{"w", "int main(void) { return 0; }\n__asm__(\".word elsewhere\");"}},
       {},
       "unsupported relocation R_386_16"},
      {"64-bit object", {{"x", "int main(void) { return 0; }"}}, {"-m64"}, "not a 32-bit"},
      {"not an object", {{"t", ""}}, {}, "not an ELF file"},
      // Every name that nothing defines is listed at once; the support routines are not among them.
      {"undefined names",
       {{"u",
         "int puts(const char*); void _fnosuchcommand(int); void* memcpy(void*, const void*, unsigned);\n"
         "int main(void) { static char a[4], b[4]; memcpy(a, b, 4); _fnosuchcommand(1);\n"
         "  return puts(\"x\") + puts(\"y\"); }"}},
       {},
       "2 undefined symbols (neither in the objects nor a run-time routine):\n  _fnosuchcommand\n  puts\n"},
  };
  // Each case gets a fresh directory, so the missing m.kmod checked below cannot be left over from
  // another case.
  for (const ErrorCase& c : cases) {
    TempDir temp;
    const std::string& dir = temp.path;
    std::vector<std::string> argv = {tool("krandle"), "build"};
    for (auto& [name, text] : c.sources) {
      // An empty text gives a file that is not ELF, which produces the "not an ELF file" case.
      if (text.empty())
        writeText(dir + "/" + name + ".o", "just some text\n");
      else
        ASSERT_EQ(compileC(dir, name, text, c.flags), "") << c.what;
      argv.push_back(dir + "/" + name + ".o");
    }
    argv.insert(argv.end(), {"-o", dir + "/m.kmod"});
    ProcessResult r = runProcess(argv, dir);
    // Every failure here must exit with status 1 and name its cause on stderr.
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
    // A failed build must not leave a partial module behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/m.kmod")) << c.what;
  }
}

}  // namespace
