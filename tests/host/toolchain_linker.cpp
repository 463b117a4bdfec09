// The module image reader, link names, the linker's patching and the argument string, tested directly.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "host/command_line.h"
#include "host/link_name.h"
#include "host/linker.h"
#include "host/module_image.h"
#include "host_support.h"
#include "krandle/host.h"

namespace {

// Builds an image of n code bytes, each set to fill, with no symbols and no patch sites.
ModuleImage imageWithCode(size_t n, uint8_t fill = 0x90) {
  ModuleImage m;
  m.code.assign(n, fill);
  return m;
}

// Parses into a throwaway image, so only the success flag counts.
bool parses(const std::vector<uint8_t>& bytes) {
  ModuleImage m;
  return parseModuleImage(bytes.data(), bytes.size(), m);
}

// Copies 4 bytes from the linked code at offset with memcpy, so unaligned sites read correctly, in
// host byte order.
uint32_t wordAt(CodeEntry code, uint32_t offset) {
  uint32_t w;
  std::memcpy(&w, reinterpret_cast<const uint8_t*>(code) + offset, 4);
  return w;
}
// The code pointer is cut to 32 bits, the width of the words the linker writes.
uint32_t addressOf(CodeEntry code, uint32_t offset) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code)) + offset;
}

TEST(ModuleImage, RoundTripsAndIgnoresNonPositiveCounts) {
  ModuleImage m = imageWithCode(16);
  m.symbols = {{"_fmain", 0}, {"_v", 15}};
  m.relative = {{"__krStrConst", 1}};
  m.absolute = {{"_v", 12}};
  std::vector<uint8_t> bytes = serializeModuleImage(m);
  ModuleImage back;
  ASSERT_TRUE(parseModuleImage(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.code, m.code);
  ASSERT_EQ(back.symbols.size(), 2u);
  EXPECT_EQ(back.symbols[1].name, "_v");
  EXPECT_EQ(back.symbols[1].offset, 15u);
  EXPECT_EQ(back.absolute[0].offset, 12u);

  // A negative count means no entries, like 0.
  std::vector<uint8_t> neg = serializeModuleImage(imageWithCode(4));
  // With 4 code bytes, the three 32-bit counts start at offset 8, after the length word and the
  // code. Filling them with 0xff makes each one -1.
  std::memset(neg.data() + 8, 0xff, 12);
  ASSERT_TRUE(parseModuleImage(neg.data(), neg.size(), back));
  EXPECT_TRUE(back.symbols.empty() && back.relative.empty() && back.absolute.empty());
}

TEST(ModuleImage, RejectsOffsetsAndLengthsOutsideTheImage) {
  const uint32_t n = 10;
  auto withSymbol = [&](uint32_t off) {
    ModuleImage m = imageWithCode(n);
    m.symbols = {{"s", off}};
    return serializeModuleImage(m);
  };
  auto withSite = [&](uint32_t off, bool absolute) {
    ModuleImage m = imageWithCode(n);
    (absolute ? m.absolute : m.relative).push_back({"s", off});
    return serializeModuleImage(m);
  };
  // A symbol offset must be below n: offset 9 passes and offset 10 fails.
  EXPECT_TRUE(parses(withSymbol(n - 1)));
  EXPECT_FALSE(parses(withSymbol(n)));
  EXPECT_FALSE(parses(withSymbol(0xffffffffu)));  // negative as a signed offset
  // A site needs 4 whole bytes. Offset 6 covers bytes 6 to 9 and passes, while offset 7 would
  // reach byte 10. Offset 0xfffffffe plus 4 wraps around in 32 bits and must still be rejected.
  for (bool absolute : {false, true}) {
    EXPECT_TRUE(parses(withSite(n - 4, absolute)));
    EXPECT_FALSE(parses(withSite(n - 3, absolute)));
    EXPECT_FALSE(parses(withSite(0xfffffffeu, absolute)));
  }

  std::vector<uint8_t> good = withSymbol(3);
  // Every proper prefix of a valid image must fail, the empty one included.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(parses(std::vector<uint8_t>(good.begin(), good.begin() + cut))) << "cut at " << cut;
  std::vector<uint8_t> hugeCount = good;
  // The 4 bytes after the length word and the 10 code bytes hold the first count. Setting it to
  // 0x7fffffff announces far more entries than the bytes left in the file.
  hugeCount[4 + n] = 0xff, hugeCount[4 + n + 1] = 0xff, hugeCount[4 + n + 2] = 0xff,
                hugeCount[4 + n + 3] = 0x7f;
  EXPECT_FALSE(parses(hugeCount));
  std::vector<uint8_t> hugeCode = good;
  // The length word goes from 10 to 0xffff, which is longer than the file.
  hugeCode[0] = 0xff, hugeCode[1] = 0xff;
  EXPECT_FALSE(parses(hugeCode));
  EXPECT_FALSE(parses(serializeModuleImage(imageWithCode(0))));  // no entry point at all
  // The bytes are a code length of 1, one code byte, a count of 1, and a name that runs to the end
  // with no terminating zero.
  std::vector<uint8_t> unterminated = {1, 0, 0, 0, 0xc3, 1, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_FALSE(parses(unterminated));
}

TEST(Linker, PatchesRelativeAndAbsoluteWordsKeepingAddends) {
  // The code is zero-filled, so the only nonzero words are the addends planted below.
  ModuleImage m = imageWithCode(32, 0);
  const uint32_t helper = 0x12345678;
  std::memcpy(&m.code[4], "\xfc\xff\xff\xff", 4);   // call rel32 addend -4
  std::memcpy(&m.code[12], "\x08\x00\x00\x00", 4);  // absolute addend 8
  std::memcpy(&m.code[20], "\xfc\xff\xff\xff", 4);
  m.symbols = {{"_flocal", 24}, {"_fshadowed", 28}};
  m.relative = {{"_fhelper", 4}, {"_flocal", 20}};
  m.absolute = {{"_fshadowed", 12}};
  LinkTable runtime = {{"_fhelper", helper}, {"_fshadowed", 0x1000}};
  LinkResult r = linkImage(m, runtime);
  ASSERT_EQ(r.status, LinkResult::Status::Ok) << r.detail;
  // A -4 addend: the word becomes the target minus the address after the word.
  EXPECT_EQ(wordAt(r.entry, 4), helper - (addressOf(r.entry, 4) + 4));
  // Both ends of this site lie in the image, so the mapping's base cancels out: 24 - 20 - 4 = 0.
  EXPECT_EQ(wordAt(r.entry, 20), 24u - (20 + 4));
  // The image's own symbol wins over the run-time's symbol of the same name.
  EXPECT_EQ(wordAt(r.entry, 12), addressOf(r.entry, 28) + 8);
  // The linked code is a mapping that the caller releases.
  munmap(reinterpret_cast<void*>(r.entry), m.code.size());
}

TEST(Linker, ReportsTheFirstMissingName) {
  ModuleImage m = imageWithCode(8);
  m.relative = {{"_fthere", 0}, {"_fnosuch", 4}};
  // _fthere resolves but _fnosuch does not, and the detail names the unresolved one.
  LinkResult r = linkImage(m, LinkTable{{"_fthere", 1}});
  EXPECT_EQ(r.status, LinkResult::Status::MissingSymbol);
  EXPECT_EQ(r.detail, "_fnosuch");
  std::vector<uint8_t> bad = {2, 0, 0, 0};
  // A code length of 2 with no code bytes after it fails through the byte-level entry point as
  // Malformed.
  EXPECT_EQ(linkImageBytes(bad.data(), bad.size(), {}).status, LinkResult::Status::Malformed);
}

TEST(LinkName, FromDeclarations) {
  const std::pair<const char*, const char*> cases[] = {
      {"_krStrLoad", "__krStrLoad"},      {"%KeyDown%key", "_fkeydown"},
      {"$GetEnv$env_var", "_fgetenv"},    {"End", "_fend"},
      {"RuntimeStats", "_fruntimestats"}, {"$SystemProperty$property", "_fsystemproperty"},
      {"%MouseWait", "_fmousewait"},      {"AppTitle$title$close_prompt=\"\"", "_fapptitle"},
      {"#Sin#degrees", "_fsin"},          {"Flip%vwait=1", "_fflip"},
  };
  // In every case the name is cut at its first sigil or argument after the name and lower-cased
  // under _f, and a leading sigil is dropped. A name that starts with an underscore gains one more
  // underscore instead.
  for (auto [decl, name] : cases) EXPECT_EQ(linkName(decl), name) << decl;
}

TEST(CommandLine, ArgumentStringRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"C:\\games\\my game.exe\"   -level 3  ", "   -level 3  "},
      {"game.exe", ""},
      {"\"unclosed quote -level 3", ""},
      {"   game.exe -x", "-x"},
      {"game.exe  two  spaces", " two  spaces"},
      {"", ""},
      {"\"\"", ""},
  };
  // A quoted program name keeps everything after its closing quote. An unquoted one ends at its
  // first space, which is dropped, and leading spaces are skipped first. An unclosed quote takes
  // the whole line as the name.
  for (auto [line, args] : cases) EXPECT_EQ(argumentString(line), args) << line;

  char a0[] = "/path with space/game", a1[] = "-level", a2[] = "", a3[] = "3";
  char* argv[] = {a0, a1, a2, a3};
  // Only the argument containing a space is quoted, and the arguments are joined by single spaces,
  // so the empty argument leaves two spaces.
  EXPECT_EQ(commandLineFromArgv(4, argv), "\"/path with space/game\" -level  3");
  EXPECT_EQ(argumentString(commandLineFromArgv(4, argv)), " -level  3");  // execute trims the spaces
  char b0[] = "/bin/game";
  char* argvPlain[] = {b0};
  // A lone program name leaves an empty argument string.
  EXPECT_EQ(argumentString(commandLineFromArgv(1, argvPlain)), "");
}

}  // namespace
