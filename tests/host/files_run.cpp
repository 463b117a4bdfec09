// Streams, files and banks as a host runs them: every byte written reaches the file however the run
// ends, the debug-mode messages of the stream, file and bank commands, and the bank growth rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "commands/bank/bank.h"
#include "core/strings.h"
#include "files/path_resolve.h"
#include "host/quiet_debugger.h"
#include "host_support.h"
#include "krandle/host.h"

namespace {

// Keeps only the error messages a run reports, in order, so a test can check how many there were
// and what they said.
struct RecordingDebugger : QuietDebugger {
  std::vector<std::string> errors;
  void debugError(const char* m) override { errors.push_back(m); }
};

// The commands a test program calls, looked up once through the host's symbol walk so that the
// programs themselves hold nothing that would need destroying when a command ends the run.
struct Commands {
  // Each pointer type has to match the routine registered under its declaration, because lookUp
  // casts the raw address without any check; strings go in as StringObject*, streams, banks and
  // directories as int handles.
  int (*writeFile)(StringObject*);
  int (*readFile)(StringObject*);
  void (*closeFile)(int);
  void (*writeInt)(int, int);
  void (*writeString)(int, StringObject*);
  int (*eof)(int);
  void (*copyStream)(int, int, int);
  int (*nextFile)(int);
  int (*readDir)(StringObject*);
  void (*closeDir)(int);
  int (*createBank)(int);
  void (*freeBank)(int);
  int (*bankSize)(int);
  int (*peekByte)(int, int);
  void (*pokeInt)(int, int, int);
  void (*copyBank)(int, int, int, int, int);
  int (*readBytes)(int, int, int, int);
  int (*callDll)(StringObject*, StringObject*, int, int);
  void (*end)();
  void (*runtimeError)(StringObject*);
} cmd;

// ASSERT_NE returns only from lookUp, so a missing declaration fails the test and leaves f null
// (cmd has static storage and starts zeroed); the key must match the registered text exactly,
// including parameter names and defaults such as "=16384".
template <typename F>
void lookUp(const std::map<std::string, intptr_t>& symbols, F& f, const char* declaration) {
  auto it = symbols.find(declaration);
  ASSERT_NE(it, symbols.end()) << declaration;
  f = reinterpret_cast<F>(it->second);
}

class FilesRun : public ::testing::Test {
 protected:
  // Runs once before the suite's first test: walks every registered symbol until nextSym gives
  // null and maps each declaration to its value.
  static void SetUpTestSuite() {
    std::map<std::string, intptr_t> symbols;
    krandle::HostRuntime* host = runtimeGetRuntime();
    while (const char* d = host->nextSym()) symbols[d] = host->symValue(d);
    lookUp(symbols, cmd.writeFile, "%WriteFile$filename");
    lookUp(symbols, cmd.readFile, "%ReadFile$filename");
    lookUp(symbols, cmd.closeFile, "CloseFile%file_stream");
    lookUp(symbols, cmd.writeInt, "WriteInt%stream%int");
    lookUp(symbols, cmd.writeString, "WriteString%stream$string");
    lookUp(symbols, cmd.eof, "%Eof%stream");
    lookUp(symbols, cmd.copyStream, "CopyStream%src_stream%dest_stream%buffer_size=16384");
    lookUp(symbols, cmd.nextFile, "$NextFile%dir");
    lookUp(symbols, cmd.readDir, "%ReadDir$dirname");
    lookUp(symbols, cmd.closeDir, "CloseDir%dir");
    lookUp(symbols, cmd.createBank, "%CreateBank%size=0");
    lookUp(symbols, cmd.freeBank, "FreeBank%bank");
    lookUp(symbols, cmd.bankSize, "%BankSize%bank");
    lookUp(symbols, cmd.peekByte, "%PeekByte%bank%offset");
    lookUp(symbols, cmd.pokeInt, "PokeInt%bank%offset%value");
    lookUp(symbols, cmd.copyBank, "CopyBank%src_bank%src_offset%dest_bank%dest_offset%count");
    lookUp(symbols, cmd.readBytes, "%ReadBytes%bank%file%offset%count");
    lookUp(symbols, cmd.callDll, "%CallDLL$dll_name$func_name%in_bank=0%out_bank=0");
    lookUp(symbols, cmd.end, "End");
    lookUp(symbols, cmd.runtimeError, "RuntimeError$message");
  }

  // Each run gets a fresh recorder, so the returned messages belong to that program alone.
  static std::vector<std::string> run(void (*code)(), bool debug) {
    RecordingDebugger d;
    runtimeGetRuntime()->execute(code, "", &d, debug, 0);
    return d.errors;
  }
};

// A relative name, created in the working directory; both tests write it and remove it at the end.
constexpr const char* kFlushFile = "files_run_flush.bin";

// Opens a file, writes 12 bytes and leaves the file open; the caller then ends the run its own way.
int writeWithoutClosing() {
  // 12 bytes in all: the int as 01 02 03 04 (0x04030201 stored little-endian), then the string as
  // a 4-byte length 04 00 00 00 followed by "tail".
  int f = cmd.writeFile(newString(kFlushFile));
  cmd.writeInt(f, 0x04030201);
  cmd.writeString(f, newString("tail"));
  return f;
}

TEST_F(FilesRun, WrittenBytesReachTheFileHoweverTheRunEnds) {
  struct Case {
    const char* name;
    void (*code)();
    bool debug;
  } cases[] = {
      {"return", [] { writeWithoutClosing(); }, false},
      {"End", [] { writeWithoutClosing(), cmd.end(); }, false},
      {"RuntimeError", [] { writeWithoutClosing(), cmd.runtimeError(newString("stop")); }, false},
      {"a command's error", [] { writeWithoutClosing(), cmd.bankSize(12345); }, true},
      {"a hardware fault",
       [] {
         writeWithoutClosing();
         // The write is followed by a processor fault, which also must not lose the buffered
         // bytes.
         host_test::storeToAddressZero();
       },
       false},
  };
  // The length is given explicitly because the literal contains NUL bytes that would otherwise end
  // it after the length's first byte.
  const std::string expected("\x01\x02\x03\x04\x04\0\0\0tail", 12);
  for (const Case& c : cases) {
    // Removed first so that a file left by an earlier case cannot satisfy this one; if the run
    // never creates it, got is empty and the case fails.
    std::remove(kFlushFile);
    run(c.code, c.debug);
    std::ifstream in(kFlushFile, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, expected) << "ending by " << c.name;
  }
  std::remove(kFlushFile);
}

TEST_F(FilesRun, DebugModeNamesTheBadHandleOrRange) {
  struct Case {
    void (*code)();
    const char* message;  // null: the program ends without an error
  } cases[] = {
      {[] { cmd.eof(0x1000); }, "Stream does not exist"},
      {[] { cmd.closeFile(cmd.writeFile(newString(kFlushFile))), cmd.eof(0); }, "Stream does not exist"},
      {[] {
         int f = cmd.writeFile(newString(kFlushFile));
         // Closing the same handle a second time is the error.
         cmd.closeFile(f);
         cmd.closeFile(f);
       },
       "File does not exist"},
      {[] {
         int f = cmd.writeFile(newString(kFlushFile));
         // A buffer size of 0 is refused.
         cmd.copyStream(f, f, 0);
       },
       "Illegal buffer size"},
      {[] {
         int f = cmd.writeFile(newString(kFlushFile));
         // An error ends the run, so the later call runs only if this one passes: 1048576 is
         // accepted and 1048577 is refused.
         cmd.copyStream(f, f, 1048576);
         cmd.copyStream(f, f, 1048577);
       },
       "Illegal buffer size"},
      {[] { cmd.nextFile(0x1000); }, "Directory does not exist"},
      {[] {
         // Neither handle 0 nor a directory that was never opened raises an error.
         cmd.closeDir(0);
         cmd.closeDir(0x1000);
       },
       nullptr},
      {[] {
         int b = cmd.createBank(8);
         cmd.freeBank(b);
         // Whichever call first reports the freed bank ends the run, so exactly one message is
         // expected.
         cmd.freeBank(b);
         cmd.bankSize(b);
       },
       "krBank does not exist"},
      {[] { cmd.peekByte(cmd.createBank(0), 0); }, "Offset out of range"},
      {[] {
         int b = cmd.createBank(8);
         // In an 8-byte bank, an int at offset 4 covers bytes 4..7; at offset 5 it would need byte
         // 8.
         cmd.pokeInt(b, 4, 1);
         cmd.pokeInt(b, 5, 1);
       },
       "Offset out of range"},
      {[] { cmd.peekByte(cmd.createBank(8), -1); }, "Offset out of range"},
      {[] {
         int b = cmd.createBank(8);
         // The overlapping copy of bytes 0..6 to 1..7 stays inside the bank; the negative count is
         // what is refused.
         cmd.copyBank(b, 0, b, 1, 7);
         cmd.copyBank(b, 4, b, 0, -2);
       },
       "Offset out of range"},
      {[] { cmd.readBytes(cmd.createBank(8), 0x1000, 0, 8); }, "Stream does not exist"},
      {[] { cmd.readBytes(0x1000, 0x1000, 0, 8); }, "krBank does not exist"},
      {[] { cmd.callDll(newString("none"), newString("none"), 0, 0x1000); }, "krBank does not exist"},
      {[] { cmd.callDll(newString("none"), newString("none"), 0, 0); }, nullptr},
  };
  // The index names the case in failure messages, because the cases carry no names.
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> errors = run(cases[i].code, true);
    if (cases[i].message) {
      // ASSERT stops this case on a wrong count before errors[0] is read.
      ASSERT_EQ(errors.size(), 1u) << "case " << i;
      EXPECT_EQ(errors[0], cases[i].message) << "case " << i;
    } else {
      EXPECT_TRUE(errors.empty()) << "case " << i;
    }
  }
  std::remove(kFlushFile);
}

// The block grows by half again, in multiples of 16, and only when the size outgrows it.
TEST(BankGrowth, CapacityFollowsTheGrowthRule) {
  // A request for 10 bytes gets a 16-byte block.
  Bank b(10);
  EXPECT_EQ(b.capacity, 16);
  uint8_t* block = b.data;
  // A size the block already holds keeps the same block.
  b.resize(16);
  EXPECT_EQ(b.data, block);
  b.resize(17);
  EXPECT_EQ(b.capacity, 32);  // 16 * 3 / 2 = 24, rounded up to 32
  // Shrinking the size leaves the capacity as it is.
  b.resize(4);
  EXPECT_EQ(b.capacity, 32);
  b.resize(100);
  // 32 * 3 / 2 = 48 is below 100, so the capacity is 100 rounded up to the next multiple of 16,
  // which is 112.
  EXPECT_EQ(b.capacity, 112);  // 48 is still below 100: the size itself, rounded up
  // Every byte up to the new size reads zero, even after shrinking to 4 and growing again.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b.data[i], 0) << i;
  // A negative size gives an empty bank with no capacity.
  Bank negative(-16);
  EXPECT_EQ(negative.size, 0);
  EXPECT_EQ(negative.capacity, 0);
}

// The wildcard rules of directory searches (FileSize, ReadDir): '*' runs, '?' one character, no case.
TEST(Wildcards, MatchLikeDirectorySearches) {
  // The cases show that '*' also matches "." and "..", that "*.*" matches a name with no dot, that
  // letter case is ignored, and that an empty pattern matches only an empty name.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", ".", true},           {"*", "..", true},
      {"*.txt", "A.TXT", true},   {"*.txt", "a.txt.bak", false},
      {"*.*", "noext", true},     {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc_", false}, {"?.dat", "x.dat", true},
      {"?.dat", "xy.dat", false}, {"level*", "LEVEL", true},
      {"*x", "", false},          {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

}  // namespace
