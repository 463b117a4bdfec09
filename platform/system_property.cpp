// SystemProperty: facts about the machine and where the program lives, as a program written for the
// original platform asks them. Names are compared without regard to case. Directories end in "/".
//   "cpu"        "Intel": the run-time executes x86 code only, and programs compare against this text.
//   "os"         the kernel's name and release as uname reports them, e.g. "Linux 6.1.0-18-amd64".
//   "appdir"     the directory of the running executable (see executable_path.h), or the one a tool named
//                through setProgramDirectory (the module's, under `krandle run`).
//   "tempdir"    $TMPDIR when it is set and not empty, else /tmp.
//   "windowsdir", "systemdir"
//                empty: this system has no such directories, and empty is what a program already gets
//                when the directory cannot be read; guessing one would send its files somewhere else.
//   anything else: empty.
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/executable_path.h"
#include "platform/platform_runtime.h"
#include "platform/program_directory.h"

namespace {

std::string programDirectory;  // set by the tool before the run; empty: the executable's directory

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string executableDir() {
  std::string s = executablePath();
  size_t slash = s.rfind('/');
  if (slash == std::string::npos) return {};
  return s.substr(0, slash + 1);
}

std::string kernelName() {
  utsname u;
  if (uname(&u) != 0) return {};
  return std::string(u.sysname) + " " + u.release;
}

std::string tempDir() {
  const char* t = std::getenv("TMPDIR");
  return withSlash(t && *t ? t : "/tmp");
}

}  // namespace

void setProgramDirectory(const std::string& directory) { programDirectory = withSlash(directory); }

std::string PlatformRuntime::systemProperty(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (key == "cpu") return "Intel";
  if (key == "os") return kernelName();
  if (key == "appdir") return programDirectory.empty() ? executableDir() : programDirectory;
  if (key == "tempdir") return tempDir();
  return {};
}
