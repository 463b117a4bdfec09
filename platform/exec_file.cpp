// ExecFile: runs another program or opens a document, the way a desktop opens what a person double-clicks.
//
// The command is split into a file and its parameters (a double-quoted file may contain spaces). An
// executable file is started directly with the parameters as its arguments — never through a shell, so
// no character of the command can make it do something else. Anything else (a document, a URL) goes to
// xdg-open as one argument, which opens it with the desktop's default application.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/path_resolve.h"
#include "platform/platform_runtime.h"

extern char** environ;

namespace {

struct SplitCommand {
  std::string file;
  std::string parameters;
};

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A leading double-quoted file runs to the next quote; without a closing quote the whole text is the
// file. An unquoted file runs to the first space.
SplitCommand splitCommand(std::string_view command) {
  while (!command.empty() && command.front() == ' ') command.remove_prefix(1);
  SplitCommand out;
  size_t end;
  if (!command.empty() && command.front() == '"' && (end = command.find('"', 1)) != std::string_view::npos) {
    out.file = command.substr(1, end - 1);
    out.parameters = trimSpaces(command.substr(end + 1));
  } else if (command.empty() || command.front() == '"' ||
             (end = command.find(' ')) == std::string_view::npos) {
    out.file = command;
  } else {
    out.file = command.substr(0, end);
    out.parameters = trimSpaces(command.substr(end + 1));
  }
  // Programs written for the original platform separate directories with backslashes.
  for (char& c : out.file)
    if (c == '\\') c = '/';
  return out;
}

// Arguments are separated by spaces; a double-quoted group is one argument (without its quotes), so
// "a b" c gives two arguments. An empty pair of quotes is an empty argument.
std::vector<std::string> splitParameters(std::string_view text) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false, inArgument = false;
  for (char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      inArgument = true;
    } else if (c == ' ' && !inQuotes) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(current);
  return args;
}

// "http://...", "mailto:..." and the like: a scheme (a letter, then letters, digits, '+', '-' or '.')
// and a colon before any separator. These go to xdg-open exactly as written.
bool isUri(std::string_view file) {
  size_t colon = file.find(':');
  if (colon == std::string_view::npos || colon == 0 || file.find('/') < colon) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = file[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
  }
  return true;
}

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file as the program named it: a path (or a name in the working directory) is taken as it is; a bare
// name that is no file here is looked up in PATH. Returns the executable's path, or empty.
std::string findExecutable(const std::string& file) {
  if (file.find('/') != std::string::npos || access(file.c_str(), F_OK) == 0)
    return isExecutableFile(file) ? (file.find('/') == std::string::npos ? "./" + file : file)
                                  : std::string();
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty()) continue;  // an empty entry would mean the working directory: not searched
    std::string candidate = std::string(dir) + "/" + file;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

// Starts the program detached from ours: default signal handling, no signals blocked, none of the
// run-time's descriptors (window connection, sockets, files) inherited. A thread collects its exit
// status so that it never lingers as a zombie.
bool spawn(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  int rc = posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  try {
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (...) {
    // No thread for the status: the child stays a zombie until we exit, which harms nothing else.
  }
  return true;
}

}  // namespace

bool PlatformRuntime::executeFile(const char* command) {
  if (!command || !*command) return false;
  SplitCommand split = splitCommand(command);
  if (split.file.empty()) return false;
  // The file is found like every other path a program names: where it does not exist as written, by a
  // case-insensitive match of each component.
  if (!isUri(split.file)) split.file = resolvePath(split.file);
  // Leaving a full-screen display to the other program suspends ours until the user comes back.
  if (platformState.graphicsMode == kFullScreen && !platformState.suspended) requestSuspend();

  std::string executable = findExecutable(split.file);
  if (!executable.empty()) {
    std::vector<std::string> args = splitParameters(split.parameters);
    args.insert(args.begin(), split.file);
    return spawn(executable, args);
  }
  // xdg-open takes options that begin with "-": a relative name is made unmistakably a path.
  std::string target = split.file.front() == '-' ? "./" + split.file : split.file;
  return spawn("xdg-open", {"xdg-open", target});
}
