// Helpers of the toolchain tests: temporary directories, files, compiling C into objects and running
// the krandle tools as child processes.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace toolchain_test {

// A fresh directory, removed with everything in it when the object goes.
struct TempDir {
  explicit TempDir(const char* pattern = "/tmp/krandle-tc-XXXXXX") : path(pattern) {
    if (!mkdtemp(path.data())) std::abort();
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
inline void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}
inline std::string readText(const std::string& path) {
  auto b = readBytes(path);
  return std::string(b.begin(), b.end());
}

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

// Runs argv[0] (no shell) with standard output and error captured in files of `dir`.
inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& dir) {
  std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ProcessResult r;
  pid_t pid;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = readText(outPath);
  r.err = readText(errPath);
  return r;
}

// Compiles C source text into an i386 object the way the module tests do; returns "" on success or
// the compiler's complaint.
inline std::string compileC(const std::string& dir, const std::string& name, const std::string& source,
                            const std::vector<std::string>& extraFlags = {}) {
  writeText(dir + "/" + name + ".c", source);
  std::vector<std::string> argv = {"/usr/bin/gcc",
                                   "-m32",
                                   "-c",
                                   "-fno-pic",
                                   "-mno-sse",
                                   "-O1",
                                   "-fno-stack-protector",
                                   "-fno-asynchronous-unwind-tables",
                                   "-fno-builtin",
                                   "-ffreestanding"};
  argv.insert(argv.end(), extraFlags.begin(), extraFlags.end());
  argv.insert(argv.end(), {dir + "/" + name + ".c", "-o", dir + "/" + name + ".o"});
  ProcessResult r = runProcess(argv, dir);
  return r.status == 0 ? "" : r.err + "(gcc failed)";
}

inline std::string tool(const char* name) { return std::string(KR_BIN_DIR) + "/" + name; }

}  // namespace toolchain_test
