// The spine's costs:
//  - one call through a registered routine's thunk against a direct call of the same routine;
//  - the time from process start to the compiled entry of a bound game (and to its exit), against
//    starting and ending a trivial executable.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/attached_module.h"
#include "host/module_image.h"
#include "runtime/thunk.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

__attribute__((noinline)) int32_t addOne(int32_t v) { return v + 1; }

void benchThunk() {
  using Fn = int32_t (*)(int32_t);
  Fn volatile direct = addOne;
  Fn volatile thunk = reinterpret_cast<Fn>(thunkAddress<&addOne>());
  const int n = 50'000'000;
  int32_t acc = 0;
  auto t = Clock::now();
  for (int i = 0; i < n; ++i) acc = direct(acc);
  double d = secondsSince(t);
  t = Clock::now();
  for (int i = 0; i < n; ++i) acc = thunk(acc);
  double k = secondsSince(t);
  std::printf("call through thunk: %.2f ns, direct call: %.2f ns, ratio %.2f (check %d)\n", k / n * 1e9,
              d / n * 1e9, k / d, acc);
}

std::string binDirectory() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path(buffer, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/')) + "/../bin";
}

// A game whose entry writes one byte to standard output with a system call, then calls End.
std::vector<uint8_t> startupGame(const std::string& runtimePath) {
  ModuleImage m;
  m.code = {0xb8, 4,    0,    0,    0,     // mov eax, 4 (write)
            0xbb, 1,    0,    0,    0,     // mov ebx, 1
            0xb9, 0,    0,    0,    0,     // mov ecx, byte (absolute)
            0xba, 1,    0,    0,    0,     // mov edx, 1
            0xcd, 0x80,                    // int 0x80
            0xe8, 0xfc, 0xff, 0xff, 0xff,  // call _fend
            0xc3, 'E'};
  m.symbols = {{"byte", 28}};
  m.absolute = {{"byte", 11}};
  m.relative = {{"_fend", 23}};
  std::ifstream in(runtimePath, std::ios::binary);
  std::vector<uint8_t> game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (game.empty()) return game;
  attachModule(game, serializeModuleImage(m));
  return game;
}

// Starts `path`; returns the seconds until its first output byte (-1 if none) and until its exit.
std::pair<double, double> timeRun(const char* path) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char* argv[] = {const_cast<char*>(path), nullptr};
  auto t = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, path, &actions, nullptr, argv, environ) != 0) std::exit(1);
  close(fds[1]);
  char c;
  double entry = read(fds[0], &c, 1) == 1 ? secondsSince(t) : -1;
  while (read(fds[0], &c, 1) > 0) {
  }
  int status;
  waitpid(pid, &status, 0);
  double total = secondsSince(t);
  close(fds[0]);
  posix_spawn_file_actions_destroy(&actions);
  return {entry, total};
}

void benchStartup() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<uint8_t> game = startupGame(binDirectory() + "/krandle-runtime");
  if (game.empty()) {
    std::printf("start-up: krandle-runtime not found beside the benchmarks\n");
    return;
  }
  char path[] = "/tmp/krandle-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, game.data(), game.size()) != ssize_t(game.size())) return;
  fchmod(fd, 0755);
  close(fd);
  const int runs = 20;
  double entry = 0, total = 0, baseline = 0;
  timeRun(path);  // warm the page cache
  for (int i = 0; i < runs; ++i) {
    auto [e, t] = timeRun(path);
    entry += e, total += t;
    baseline += timeRun("/bin/true").second;
  }
  unlink(path);
  std::printf(
      "bound game: start to compiled entry %.2f ms, start to exit %.2f ms; /bin/true %.2f ms; "
      "entry ratio %.1f\n",
      entry / runs * 1e3, total / runs * 1e3, baseline / runs * 1e3, entry / baseline);
}

}  // namespace

int main() {
  benchThunk();
  benchStartup();
  return 0;
}
