// File streams and banks against their plain baselines, each in one run of one process:
//  - WriteInt then ReadInt of 10 MB through a file stream, against fwrite/fread of the same integers
//    one at a time (target: within 2x of stdio);
//  - PokeInt then PeekInt over a bank, against the same stores and loads on raw memory (target: at
//    least 0.5x the raw speed).
// The commands are called through the addresses a host gets from the symbol walk, as compiled code
// calls them, inside a real run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench_symbols.h"
#include "core/strings.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kInts = 10 * 1024 * 1024 / 4;
constexpr int kBankBytes = 64 * 1024;
constexpr int kBankPasses = 400;
constexpr const char* kStreamFile = "bench_files_stream.bin";
constexpr const char* kStdioFile = "bench_files_stdio.bin";

struct {
  int (*writeFile)(StringObject*);
  int (*readFile)(StringObject*);
  void (*closeFile)(int);
  void (*writeInt)(int, int);
  int (*readInt)(int);
  int (*createBank)(int);
  void (*freeBank)(int);
  void (*pokeInt)(int, int, int);
  int (*peekInt)(int, int);
} cmd;

double streamSeconds, stdioSeconds, bankSeconds, rawSeconds, rawCallSeconds;
long long checkStream, checkStdio, checkBank, checkRaw, checkRawCall;

// The smallest routine a call per access could be: a store or load at an offset, nothing checked.
__attribute__((noinline)) void rawPoke(unsigned char* p, int offset, int value) {
  std::memcpy(p + offset, &value, 4);
}
__attribute__((noinline)) int rawPeek(const unsigned char* p, int offset) {
  int v;
  std::memcpy(&v, p + offset, 4);
  return v;
}
void (*volatile rawPokeCall)(unsigned char*, int, int) = rawPoke;
int (*volatile rawPeekCall)(const unsigned char*, int) = rawPeek;

void benchStreams() {
  Clock::time_point t = Clock::now();
  int f = cmd.writeFile(newString(kStreamFile));
  for (int i = 0; i < kInts; ++i) cmd.writeInt(f, i * 7);
  cmd.closeFile(f);
  f = cmd.readFile(newString(kStreamFile));
  for (int i = 0; i < kInts; ++i) checkStream += cmd.readInt(f);
  cmd.closeFile(f);
  streamSeconds = secondsSince(t);

  t = Clock::now();
  FILE* out = std::fopen(kStdioFile, "wb");
  for (int i = 0; i < kInts; ++i) {
    int v = i * 7;
    std::fwrite(&v, 4, 1, out);
  }
  std::fclose(out);
  FILE* in = std::fopen(kStdioFile, "rb");
  for (int i = 0; i < kInts; ++i) {
    int v = 0;
    if (std::fread(&v, 4, 1, in) == 1) checkStdio += v;
  }
  std::fclose(in);
  stdioSeconds = secondsSince(t);
  std::remove(kStreamFile);
  std::remove(kStdioFile);
}

void benchBanks() {
  int bank = cmd.createBank(kBankBytes);
  Clock::time_point t = Clock::now();
  for (int pass = 0; pass < kBankPasses; ++pass) {
    for (int off = 0; off < kBankBytes; off += 4) cmd.pokeInt(bank, off, off + pass);
    for (int off = 0; off < kBankBytes; off += 4) checkBank += cmd.peekInt(bank, off);
  }
  bankSeconds = secondsSince(t);
  cmd.freeBank(bank);

  // The same accesses on plain memory, kept as real loads and stores one at a time.
  static unsigned char raw[kBankBytes];
  volatile unsigned char* p = raw;
  t = Clock::now();
  for (int pass = 0; pass < kBankPasses; ++pass) {
    for (int off = 0; off < kBankBytes; off += 4) *reinterpret_cast<volatile int*>(p + off) = off + pass;
    for (int off = 0; off < kBankBytes; off += 4) checkRaw += *reinterpret_cast<volatile int*>(p + off);
  }
  rawSeconds = secondsSince(t);

  void (*poke)(unsigned char*, int, int) = rawPokeCall;
  int (*peek)(const unsigned char*, int) = rawPeekCall;
  t = Clock::now();
  for (int pass = 0; pass < kBankPasses; ++pass) {
    for (int off = 0; off < kBankBytes; off += 4) poke(raw, off, off + pass);
    for (int off = 0; off < kBankBytes; off += 4) checkRawCall += peek(raw, off);
  }
  rawCallSeconds = secondsSince(t);
}

void program() {
  benchStreams();
  benchBanks();
}

struct ErrorPrinter : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

}  // namespace

int main() {
  krandle::HostRuntime* host = runtimeGetRuntime();
  auto symbols = walkSymbols(host);
  bool ok = lookUp(symbols, cmd.writeFile, "%WriteFile$filename") &&
            lookUp(symbols, cmd.readFile, "%ReadFile$filename") &&
            lookUp(symbols, cmd.closeFile, "CloseFile%file_stream") &&
            lookUp(symbols, cmd.writeInt, "WriteInt%stream%int") &&
            lookUp(symbols, cmd.readInt, "%ReadInt%stream") &&
            lookUp(symbols, cmd.createBank, "%CreateBank%size=0") &&
            lookUp(symbols, cmd.freeBank, "FreeBank%bank") &&
            lookUp(symbols, cmd.pokeInt, "PokeInt%bank%offset%value") &&
            lookUp(symbols, cmd.peekInt, "%PeekInt%bank%offset");
  if (!ok) return 1;
  ErrorPrinter debugger;
  host->execute(program, "", &debugger, false, 0);

  std::printf(
      "stream WriteInt+ReadInt 10 MB: %.3f s, stdio fwrite+fread: %.3f s, ratio %.2fx (target <= 2x)%s\n",
      streamSeconds, stdioSeconds, streamSeconds / stdioSeconds,
      checkStream == checkStdio ? "" : " CHECKSUM MISMATCH");
  double ops = 2.0 * kBankPasses * (kBankBytes / 4);
  std::printf(
      "bank PokeInt+PeekInt: %.1f Mops/s; raw memory, inline: %.1f Mops/s, speed %.2fx of raw (target >= "
      "0.5x)%s\n",
      ops / bankSeconds / 1e6, ops / rawSeconds / 1e6, rawSeconds / bankSeconds,
      checkBank == checkRaw ? "" : " CHECKSUM MISMATCH");
  std::printf(
      "bank PokeInt+PeekInt against raw memory through one plain call per access: %.1f Mops/s, speed "
      "%.2fx%s\n",
      ops / rawCallSeconds / 1e6, rawCallSeconds / bankSeconds,
      checkBank == checkRawCall ? "" : " CHECKSUM MISMATCH");
  return 0;
}
