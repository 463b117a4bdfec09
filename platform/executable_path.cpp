// The running program's file (see executable_path.h).
#include "platform/executable_path.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <unistd.h>

std::string executablePath() {
  // The kernel reports where it mapped the program's interpreter; 0 means it started no interpreter, so
  // (in this dynamically linked program) the loader itself was the program it started.
  char path[PATH_MAX];
  if (getauxval(AT_BASE) == 0 && program_invocation_name && realpath(program_invocation_name, path))
    return path;
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return {};
  return std::string(path, static_cast<size_t>(n));
}
