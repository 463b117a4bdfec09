// Every registered command called with hostile arguments in debug mode: live handles of the right
// kind, freed handles, handles of another kind, 0, -1, extreme integers, NaN and infinite floats,
// empty, long and binary strings. Each call is one short debug-mode run; it must end normally or with
// a run-time error, never with a hardware fault, a sanitizer report or a hang. A second pass runs
// outside debug mode with live handles only, for the values that are safe in every mode. The draw is
// seeded, so every run of the test makes the same calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/strings.h"
#include "host_support.h"
#include "krandle/host.h"

namespace {

using host_test::RecordingDebugger;
using host_test::routineAddress;

// ---- Handles a run makes before the call ----

enum Kind { kNone, kImage, kBuffer, kBank, kStream, kFont, kTimer, kDir, kUdp, kTcp, kServer, kSound, kKinds };
const char* const kindNames[kKinds] = {"value",      "image",      "buffer",     "bank",  "stream", "font",
                                       "timer",      "dir",        "udp_stream", "tcp_stream",
                                       "tcp_server", "sound"};

// The kind of handle a parameter takes, from its name.
Kind kindOfParameter(const std::string& name) {
  static const std::pair<const char*, Kind> names[] = {
      {"image", kImage},       {"image1", kImage},       {"image2", kImage},  {"buffer", kBuffer},
      {"src_buffer", kBuffer}, {"dest_buffer", kBuffer}, {"bank", kBank},     {"src_bank", kBank},
      {"dest_bank", kBank},    {"in_bank", kBank},       {"out_bank", kBank}, {"stream", kStream},
      {"src_stream", kStream}, {"dest_stream", kStream}, {"file", kStream},   {"file_stream", kStream},
      {"font", kFont},         {"timer", kTimer},        {"dir", kDir},       {"udp_stream", kUdp},
      {"tcp_stream", kTcp},    {"tcp_server", kServer},  {"sound", kSound}};
  for (auto& [n, k] : names)
    if (name == n) return k;
  return kNone;
}

// Live and freed handles of each kind, made inside the run.
struct Handles {
  std::vector<int32_t> live[kKinds];
  std::vector<int32_t> freed[kKinds];
};

template <typename F>
F* call(const char* declaration) {
  return host_test::routine<F>(declaration);
}

StringObject* str(const char* text) { return newString(text); }

// Makes the handles of the kinds in `needed` (a bit per Kind): one or more live, and one freed after
// the live ones were made, so that the allocator has not given its address to one of them.
Handles makeHandles(unsigned needed) {
  Handles h;
  auto want = [&](Kind k) { return (needed >> k) & 1; };
  if (want(kImage) || want(kBuffer)) {
    auto createImage = call<int32_t(int32_t, int32_t, int32_t)>("%CreateImage%width%height%frames=1");
    auto imageBuffer = call<int32_t(int32_t, int32_t)>("%ImageBuffer%image%frame=0");
    int32_t image = createImage(8, 6, 2);
    h.live[kImage] = {image};
    h.live[kBuffer] = {call<int32_t()>("%BackBuffer")(), call<int32_t()>("%FrontBuffer")(),
                       imageBuffer(image, 1)};
    int32_t gone = createImage(4, 4, 1);
    h.freed[kImage] = {gone};
    h.freed[kBuffer] = {imageBuffer(gone, 0)};
    call<void(int32_t)>("FreeImage%image")(gone);
  }
  if (want(kBank)) {
    auto createBank = call<int32_t(int32_t)>("%CreateBank%size=0");
    h.live[kBank] = {createBank(16), createBank(0)};
    h.freed[kBank] = {createBank(4)};
    call<void(int32_t)>("FreeBank%bank")(h.freed[kBank][0]);
  }
  if (want(kStream)) {
    auto readFile = call<int32_t(StringObject*)>("%ReadFile$filename");
    h.live[kStream] = {readFile(str("data.bin")), readFile(str("hostile.bin")),
                       call<int32_t(StringObject*)>("%WriteFile$filename")(str("out.bin")),
                       call<int32_t(StringObject*)>("%OpenFile$filename")(str("both.bin"))};
    h.freed[kStream] = {readFile(str("data.bin"))};
    call<void(int32_t)>("CloseFile%file_stream")(h.freed[kStream][0]);
  }
  if (want(kFont)) {
    auto loadFont = call<int32_t(StringObject*, int32_t, int32_t, int32_t, int32_t)>(
        "%LoadFont$fontname%height=12%bold=0%italic=0%underline=0");
    h.live[kFont] = {loadFont(str("sans"), 12, 1, 0, 0)};
    h.freed[kFont] = {loadFont(str("sans"), 10, 0, 0, 0)};
    call<void(int32_t)>("FreeFont%font")(h.freed[kFont][0]);
  }
  if (want(kTimer)) {
    auto createTimer = call<int32_t(int32_t)>("%CreateTimer%hertz");
    h.live[kTimer] = {createTimer(200)};
    h.freed[kTimer] = {createTimer(100)};
    call<void(int32_t)>("FreeTimer%timer")(h.freed[kTimer][0]);
  }
  if (want(kDir)) {
    auto readDir = call<int32_t(StringObject*)>("%ReadDir$dirname");
    h.live[kDir] = {readDir(str(".")), readDir(str("sub"))};
    h.freed[kDir] = {readDir(str("."))};
    call<void(int32_t)>("CloseDir%dir")(h.freed[kDir][0]);
  }
  if (want(kUdp)) {
    auto createUdp = call<int32_t(int32_t)>("%CreateUDPStream%port=0");
    h.live[kUdp] = {createUdp(0), createUdp(0)};
    h.freed[kUdp] = {createUdp(0)};
    call<void(int32_t)>("CloseUDPStream%udp_stream")(h.freed[kUdp][0]);
  }
  if (want(kTcp) || want(kServer)) {
    // A server on a free loopback port, a client connected to it and the stream it accepted.
    auto createServer = call<int32_t(int32_t)>("%CreateTCPServer%port");
    auto open =
        call<int32_t(StringObject*, int32_t, int32_t)>("%OpenTCPStream$server%server_port%local_port=0");
    auto accept = call<int32_t(int32_t)>("%AcceptTCPStream%tcp_server");
    auto timeouts = call<void(int32_t, int32_t)>("TCPTimeouts%read_millis%accept_millis");
    int32_t server = 0, port = 47000 + static_cast<int32_t>(getpid() % 500) * 8;
    for (int i = 0; i < 200 && !server; ++i) server = createServer(++port);
    timeouts(10000, 5000);
    int32_t client = open(str("127.0.0.1"), port, 0);
    h.live[kTcp] = {client, accept(server)};
    h.live[kServer] = {server};
    int32_t gone = open(str("127.0.0.1"), port, 0);
    h.freed[kTcp] = {gone};
    call<void(int32_t)>("CloseTCPStream%tcp_stream")(gone);
    int32_t goneServer = createServer(port + 1);
    h.freed[kServer] = {goneServer};
    call<void(int32_t)>("CloseTCPServer%tcp_server")(goneServer);
    timeouts(200, 0);  // a read given a TCP stream where a stream belongs ends soon
  }
  if (want(kSound)) {
    auto loadSound = call<int32_t(StringObject*)>("%LoadSound$filename");
    h.live[kSound] = {loadSound(str("snd.wav")), loadSound(str("snd.wav"))};
    h.freed[kSound] = {loadSound(str("snd.wav"))};
    call<void(int32_t)>("FreeSound%sound")(h.freed[kSound][0]);
  }
  // A handle that could not be made is no live handle.
  for (auto& pool : h.live) std::erase(pool, 0);
  return h;
}

// ---- What a call is given ----

// Where an argument comes from. Handles are resolved inside the run; everything else is a value.
enum Source { kLive, kFreed, kOtherKind, kValue };

struct Arg {
  char type;  // '%', '#' or '$'
  Source source = kValue;
  Kind kind = kNone;  // for handles: the kind drawn
  uint32_t index = 0;
  uint32_t bits = 0;  // '%' and '#' values
  std::string text;   // '$' values
};

struct Command {
  std::string declaration;
  char result = 0;  // 0, '%', '#' or '$'
  std::vector<std::pair<char, std::string>> parameters;
};

Command parse(const std::string& d) {
  Command c;
  c.declaration = d;
  size_t i = 0;
  if (d[0] == '%' || d[0] == '#' || d[0] == '$') c.result = d[i++];
  while (i < d.size() && d[i] != '%' && d[i] != '#' && d[i] != '$') ++i;
  while (i < d.size()) {
    char type = d[i++];
    size_t start = i;
    while (i < d.size() && (std::isalnum(static_cast<unsigned char>(d[i])) || d[i] == '_')) ++i;
    std::string name = d.substr(start, i - start);
    if (i < d.size() && d[i] == '=') {
      ++i;
      if (d.compare(i, 2, "\"\"") == 0)
        i += 2;
      else
        while (i < d.size() && (d[i] == '-' || std::isdigit(static_cast<unsigned char>(d[i])))) ++i;
    }
    c.parameters.emplace_back(type, name);
  }
  return c;
}

// Commands the fuzz never calls, and why.
const std::set<std::string> excluded = {
    "End",               // ends the run on purpose: nothing to test
    "Stop",              // suspends the program until a host resumes it
    "ExecFile$command",  // starts other programs
    "%WaitKey",          // these wait for a person at the keyboard, mouse or joystick
    "%WaitMouse",
    "%MouseWait",
    "%WaitJoy%port=0",
    "%JoyWait%port=0",
    "$Input$prompt=\"\"",  // reads a line typed into the window
    "%StartNetGame",         // opens a modal dialog that waits for a person
};

// Commands that do nothing for a handle that is not live, in debug mode too.
const std::set<std::string> ignoresUnknownHandles = {"FreeImage%image", "FreeBank%bank", "FreeTimer%timer",
                                                     "CloseDir%dir", "FreeSound%sound"};

// Strings that name nothing outside the scratch directory: no separators, no "..", so that file
// commands (DeleteFile, DeleteDir, CopyFile, ChangeDir, WriteFile...) stay inside it, and no name of a
// real environment variable or library symbol.
std::vector<std::string> stringPool() {
  std::string binary("\0\x01\xff\xfe\x80zz\x7f", 8);
  return {"",
          "data.bin",
          "hostile.bin",
          "pic.bmp",
          "sub",
          "nothere.txt",
          "out.bin",
          "both.bin",
          "%s%n%x%p",
          "-2147483649",
          "1e39",
          "nan",
          binary,
          std::string(70000, 'a'),
          std::string(300, 'b') + binary,
          " \t\r\n"};
}

const int32_t specialInts[] = {0,       -1,          1,           2,          255,        256,
                               65535,   65536,       -65536,      1000000,    -1000000,   INT_MAX,
                               INT_MIN, INT_MAX - 1, INT_MIN + 1, 0x40000000, -0x40000000};
const float specialFloats[] = {0.0f,   -0.0f,   1.0f,     -1.0f,   0.5f,   360.0f, 1e6f, -1e6f,    1e30f,
                               -1e30f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, NAN,    -NAN, INFINITY, -INFINITY};

uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Limits on values that would make a call wait for long or leave the scratch directory; each is a
// restriction of the draw, not of what the command must survive.
bool waitsFor(const std::string& declaration) {
  return declaration == "Delay%millisecs" || declaration == "VWait%frames=1";
}

// Parameters that get plain values only: a handle's address is a long wait or a gigabyte allocation.
bool valuesOnly(const std::string& declaration, const std::string& parameter) {
  return waitsFor(declaration) || parameter == "size" || parameter == "repeat";
}

int32_t restrictInt(const std::string& declaration, const std::string& parameter, int32_t v) {
  if (waitsFor(declaration) && v > 3) return 3;
  // Datagrams go to loopback addresses only (127.0.0.0/8), never out of the machine.
  if (parameter == "dest_ip")
    return static_cast<int32_t>(0x7F000000u | (static_cast<uint32_t>(v) & 0xFFFFFFu));
  // Banks and padded strings of up to 2 GiB are real allocations that take seconds to fill; sizes
  // beyond what a block may have (INT_MAX) or below zero are kept, as they take the error paths.
  if ((parameter == "size" || parameter == "repeat") && v > (1 << 20) && v < INT_MAX - 1) return 1 << 20;
  if (declaration == "Graphics%width%height%depth=0%mode=0" && parameter == "mode" && v == 1)
    return 0;  // full screen takes over the machine's display
  return v;
}

// Image transforms make images of up to a gigabyte when asked; a result of hundreds of millions of
// pixels is a valid one that only takes seconds to fill, so factors and sizes between 64 and 1e9 are
// drawn as 64. Larger ones, infinities and NaN are kept: they take the refusal paths.
float restrictFloat(const std::string& declaration, float v) {
  bool transform = declaration.rfind("TFormImage", 0) == 0 || declaration.rfind("ScaleImage", 0) == 0 ||
                   declaration.rfind("ResizeImage", 0) == 0;
  if (transform && std::fabs(v) > 64.0f && std::fabs(v) < 1e9f) return std::copysign(64.0f, v);
  return v;
}

// Host names go to the machine's resolver and connections to what it answers: these commands get only
// names that stay on the loopback interface without asking a name server (and a NUL-cut one); the
// empty name, which means this machine's own name, is left out for the same reason.
bool looksUpHosts(const std::string& declaration) {
  return declaration == "%OpenTCPStream$server%server_port%local_port=0" ||
         declaration == "%CountHostIPs$host_name";
}
const std::string loopbackNames[] = {"127.0.0.1", "localhost", "127.1", std::string("localhost\0x", 11)};

// Indices that, like handles, only debug mode checks: outside it the program must pass valid ones.
bool checkedInDebugModeOnly(const std::string& declaration, const std::string& parameter) {
  return parameter.rfind("frame", 0) == 0 || parameter == "driver" ||
         (parameter == "mode" && declaration.rfind("%GfxMode", 0) == 0);
}

// Outside debug mode (`debug` false) handles are always live ones of the right kind and the indices
// above valid ones; every other value is as hostile as in debug mode.
Arg drawArg(std::mt19937& rng, const Command& c, size_t p, const std::vector<std::string>& strings,
            bool debug) {
  auto [type, name] = c.parameters[p];
  Arg a;
  a.type = type;
  auto pick = [&](size_t n) { return static_cast<uint32_t>(rng() % n); };
  if (type == '$' && looksUpHosts(c.declaration)) {
    a.text = loopbackNames[pick(std::size(loopbackNames))];
    return a;
  }
  if (type == '$') {
    a.text = strings[pick(strings.size())];
    return a;
  }
  if (type == '#') {
    float f = pick(3) == 0 ? std::uniform_real_distribution<float>(-100, 100)(rng)
                           : specialFloats[pick(std::size(specialFloats))];
    a.bits = bitsOf(restrictFloat(c.declaration, f));
    return a;
  }
  Kind k = kindOfParameter(name);
  uint32_t r = pick(100);
  if (valuesOnly(c.declaration, name)) r = 65 + pick(35);
  if (!debug && checkedInDebugModeOnly(c.declaration, name)) {
    a.bits = name == "frame" || name == "frame1" || name == "frame2" ? 0 : 1;
    return a;
  }
  if (!debug && k != kNone) r = 0;
  if (k != kNone && r < 40) {
    a.source = kLive;
    a.kind = k;
  } else if (k != kNone && r < 55) {
    a.source = kFreed;
    a.kind = k;
  } else if (k != kNone && r < 65) {
    // Only where a handle belongs: handles are small numbers, so given as a size or a count they
    // would ask for real work (thousands of frames of thousands of pixels) rather than a refusal.
    a.source = kOtherKind;
    a.kind = static_cast<Kind>(1 + pick(kKinds - 1));
    if (a.kind == k) a.kind = static_cast<Kind>(a.kind % (kKinds - 1) + 1);
  } else if (r < 80) {
    a.bits = static_cast<uint32_t>(static_cast<int32_t>(pick(40)) - 8);
  } else if (r < 95) {
    a.bits = static_cast<uint32_t>(specialInts[pick(std::size(specialInts))]);
  } else {
    a.bits = rng();
  }
  a.index = rng();
  if (a.source == kValue)
    a.bits = static_cast<uint32_t>(restrictInt(c.declaration, name, static_cast<int32_t>(a.bits)));
  return a;
}

std::string describe(const Command& c, const std::vector<Arg>& args) {
  std::string out = c.declaration + " (";
  for (size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    if (i) out += ", ";
    if (a.type == '$') {
      out += "\"" +
             (a.text.size() > 20 ? a.text.substr(0, 20) + "...(" + std::to_string(a.text.size()) + ")"
                                 : a.text) +
             "\"";
    } else if (a.type == '#') {
      float f;
      std::memcpy(&f, &a.bits, 4);
      out += std::to_string(f);
    } else if (a.source == kValue) {
      out += std::to_string(static_cast<int32_t>(a.bits));
    } else {
      out += std::string(a.source == kLive    ? "live "
                         : a.source == kFreed ? "freed "
                                              : "other-kind ") +
             kindNames[a.kind];
    }
  }
  return out + ")";
}

// ---- One run ----

const Command* commandOfRun;
const std::vector<Arg>* argsOfRun;
// Kept outside the program function: a run that ends with an error leaves it without unwinding.
Handles handlesOfRun;

using Call = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                          uint32_t, uint32_t);
using FloatCall = float (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                            uint32_t, uint32_t);

void fuzzedProgram() {
  const std::vector<Arg>& args = *argsOfRun;
  unsigned needed = 0;
  for (const Arg& a : args)
    if (a.source != kValue) needed |= 1u << a.kind;
  handlesOfRun = makeHandles(needed);
  const Handles& h = handlesOfRun;
  uint32_t v[10] = {};
  for (size_t i = 0; i < args.size() && i < 10; ++i) {
    const Arg& a = args[i];
    if (a.type == '$') {
      v[i] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(newString(a.text)));
    } else if (a.source == kValue) {
      v[i] = a.bits;
    } else {
      const std::vector<int32_t>& pool = a.source == kFreed ? h.freed[a.kind] : h.live[a.kind];
      v[i] = pool.empty() ? 0 : static_cast<uint32_t>(pool[a.index % pool.size()]);
    }
  }
  uint32_t address = routineAddress(commandOfRun->declaration.c_str());
  if (commandOfRun->result == '#') {
    volatile float f =
        reinterpret_cast<FloatCall>(address)(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    (void)f;
  } else {
    uint32_t r = reinterpret_cast<Call>(address)(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    if (commandOfRun->result == '$')
      releaseString(reinterpret_cast<StringObject*>(static_cast<uintptr_t>(r)));
  }
}

// Endings that only a fault can produce: a debug-mode check or a safe result should have come first.
bool isFault(const std::string& event) {
  for (const char* f : {"error:Illegal memory address", "error:Illegal instruction", "error:Stack overflow!",
                        "error:Unknown runtime exception", "error:Integer divide by zero"})
    if (event == f) return true;
  return false;
}

// Stops the test with the call's description if one run takes far longer than any should.
class HangGuard {
 public:
  HangGuard() : thread_([this] { watch(); }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void start(const std::string& what) {
    std::lock_guard<std::mutex> l(m_);
    what_ = what;
    ++serial_;
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> l(m_);
    while (!done_) {
      unsigned seen = serial_;
      if (!cv_.wait_for(l, std::chrono::seconds(30), [&] { return done_ || serial_ != seen; })) {
        std::fprintf(stderr, "hung: %s\n", what_.c_str());
        std::abort();
      }
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  unsigned serial_ = 0;
  std::string what_;
  std::thread thread_;
};

class DebugCommandFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/krandle-fuzz-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    ASSERT_EQ(chdir(scratch_.c_str()), 0);
  }
  void TearDown() override {
    if (chdir("/") != 0) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }
  // Puts the scratch directory back as the commands' files expect it before each run.
  void resetScratch() {
    ASSERT_EQ(chdir(scratch_.c_str()), 0);
    std::filesystem::create_directories("sub");
    std::ofstream("data.bin", std::ios::binary).write("\x05\0\0\0hello\x01\x02\x03\x04line\r\nmore", 23);
    // A string length prefix far beyond the file, then the largest count a short can hold.
    std::ofstream("hostile.bin", std::ios::binary).write("\xff\xff\xff\x7f\xff\xff\x00\x80", 8);
    std::ofstream("both.bin", std::ios::binary).write("\x01\x02\x03\x04", 4);
    std::ofstream("pic.bmp", std::ios::binary).write(bmp2x2, sizeof bmp2x2);
    // A sound of 400 silent 8-bit mono frames at 8000 Hz.
    std::string wav(
        "RIFF\xb4\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x90\x01\0\0",
        44);
    wav.append(400, '\x80');
    std::ofstream("snd.wav", std::ios::binary) << wav;
  }
  std::string scratch_;
  // A 2 x 2 24-bit picture.
  static constexpr char bmp2x2[] =
      "BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0"
      "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0"
      "\xff\0\0\0\xff\0\0\0\0\0\xff\0\xff\xff\xff\0\0\0";
};

// Calls every command four times plus `callsPerArgument` times per parameter (up to five parameters;
// twice if it has none), each call in a run of its own in the given mode, and reports the calls that
// end badly.
void fuzzCommands(bool debug, int callsPerArgument, uint32_t seed,
                  const std::function<void()>& resetScratch) {
  std::vector<Command> commands;
  krandle::HostRuntime* rt = runtimeGetRuntime();
  rt->clearSyms();
  while (const char* d = rt->nextSym()) {
    // Helpers of the compiled code ("_kr...") take raw pointers whose contract is the compiler's.
    if (d[0] == '_' || excluded.count(d)) continue;
    commands.push_back(parse(d));
  }
  ASSERT_GT(commands.size(), 200u);
  const std::vector<std::string> strings = stringPool();
  std::mt19937 rng(seed);
  HangGuard guard;
  int faults = 0;
  for (const Command& c : commands) {
    int arity = static_cast<int>(c.parameters.size());
    int calls = arity == 0 ? 2 : 4 + callsPerArgument * std::min(arity, 5);
    for (int n = 0; n < calls; ++n) {
      std::vector<Arg> args;
      for (size_t p = 0; p < c.parameters.size(); ++p) args.push_back(drawArg(rng, c, p, strings, debug));
      std::string what = describe(c, args);
      resetScratch();
      guard.start(what);
      commandOfRun = &c;
      argsOfRun = &args;
      RecordingDebugger d;
      rt->execute(fuzzedProgram, "", &d, debug, 0);
      std::string last = d.events.empty() ? "" : d.events.back();
      bool timerOfZeroHertz = c.declaration == "%CreateTimer%hertz" && args[0].bits == 0;
      if (isFault(last) && !timerOfZeroHertz) {
        ADD_FAILURE() << what << " ended with " << last;
        if (++faults > 40) return;
      }
      if (!debug) continue;
      // A handle that is reported missing must have been one the call was not given alive.
      bool allHandlesLive = true;
      for (size_t p = 0; p < args.size(); ++p)
        if (kindOfParameter(c.parameters[p].second) != kNone && args[p].source != kLive)
          allHandlesLive = false;
      if (allHandlesLive && last.find("does not exist") != std::string::npos)
        ADD_FAILURE() << what << " ended with " << last;
      // A freed handle where a live one belongs is reported, except by the commands that free.
      bool givenFreed = false;
      for (size_t p = 0; p < args.size(); ++p)
        if (kindOfParameter(c.parameters[p].second) != kNone && args[p].source == kFreed) givenFreed = true;
      if (givenFreed && last == "info:Program has ended" && !ignoresUnknownHandles.count(c.declaration))
        ADD_FAILURE() << what << " ended normally";
    }
  }
}

TEST_F(DebugCommandFuzz, NoArgumentCrashesACommandInDebugMode) {
  fuzzCommands(true, 2, 20240611, [this] { resetScratch(); });
}

Arg live(Kind k) {
  Arg a;
  a.type = '%';
  a.source = kLive;
  a.kind = k;
  return a;
}
Arg freed(Kind k) {
  Arg a = live(k);
  a.source = kFreed;
  return a;
}
Arg other(Kind k) {
  Arg a = live(k);
  a.source = kOtherKind;
  return a;
}
Arg num(int32_t v) {
  Arg a;
  a.type = '%';
  a.bits = static_cast<uint32_t>(v);
  return a;
}
Arg text(const char* t) {
  Arg a;
  a.type = '$';
  a.text = t;
  return a;
}

// Calls the fuzz once got wrong, each with the ending it must have.
TEST_F(DebugCommandFuzz, CallsThatOnceFailedEndAsTheyShould) {
  const char* const ended = "info:Program has ended";
  const char* const noBuffer = "error:Buffer does not exist";
  struct Case {
    const char* declaration;
    std::vector<Arg> args;
    bool debug;
    const char* event;
  } cases[] = {
      // The fast pixel commands and CopyPixel check their buffers in debug mode like the others.
      {"%ReadPixelFast%x%y%buffer=0", {num(1), num(1), num(6)}, true, noBuffer},
      {"%ReadPixelFast%x%y%buffer=0", {num(1), num(1), freed(kBuffer)}, true, noBuffer},
      {"WritePixelFast%x%y%argb%buffer=0", {num(0), num(0), num(-1), other(kFont)}, true, noBuffer},
      {"WritePixelFast%x%y%argb%buffer=0", {num(2), num(2), num(-1), live(kBuffer)}, true, ended},
      {"CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0",
       {num(0), num(0), live(kBuffer), num(0), num(0), other(kBank)},
       true,
       noBuffer},
      {"CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0",
       {num(0), num(0), freed(kBuffer), num(0), num(0), live(kBuffer)},
       true,
       noBuffer},
      // Centred text at the ends of the integer range.
      {"Text%x%y$text%centre_x=0%centre_y=0",
       {num(INT_MIN), num(INT_MIN), text("abc"), num(1), num(1)},
       false,
       ended},
  };
  for (const Case& c : cases) {
    Command command = parse(c.declaration);
    resetScratch();
    commandOfRun = &command;
    argsOfRun = &c.args;
    RecordingDebugger d;
    runtimeGetRuntime()->execute(fuzzedProgram, "", &d, c.debug, 0);
    EXPECT_EQ(d.events.empty() ? "" : d.events.back(), c.event) << describe(command, c.args);
  }
}

// Sizes, counts, coordinates, frequencies and strings are no handles: they are safe in every mode.
TEST_F(DebugCommandFuzz, NoValueCrashesACommandOutsideDebugMode) {
  fuzzCommands(false, 1, 20240612, [this] { resetScratch(); });
}

}  // namespace
