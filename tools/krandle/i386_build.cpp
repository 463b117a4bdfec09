// Handing module images over to the i386 build (see i386_build.h).
#include "tools/krandle/i386_build.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// True in every build except the i386 one.
bool isNativeTool() {
#if defined(__i386__)
  return false;
#else
  return true;
#endif
}

namespace {

// Whether the file is an i386 ELF executable (32-bit, little-endian, machine 3).
bool isI386Executable(const std::string& path) {
  // Reads the first 20 bytes: the ELF magic, class 1 (32-bit) and data encoding 1 (little-endian)
  // in bytes 4 and 5, and the machine as a little-endian 16-bit value in bytes 18 and 19.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char header[20] = {};
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header &&
         std::memcmp(header,
                     "\x7f"
                     "ELF\x01\x01",
                     6) == 0 &&
         header[18] == 3 && header[19] == 0;
}

}  // namespace

std::string findI386Tool() {
  std::vector<std::string> candidates;
  // The order sets precedence: KRANDLE_I386 when set and non-empty, then the builds found relative
  // to the tool's directory, then the system path; the first executable i386 ELF file wins, and an
  // empty string means none was found.
  if (const char* given = std::getenv("KRANDLE_I386"); given && *given) candidates.push_back(given);
  candidates.push_back(toolDirectory() + "/../../build-i386/bin/krandle");
  // Trees from before the native build was the default keep the i386 build in build/.
  candidates.push_back(toolDirectory() + "/../../build/bin/krandle");
  candidates.push_back("/usr/lib/i386-linux-gnu/krandle/bin/krandle");
  for (const std::string& path : candidates)
    if (access(path.c_str(), X_OK) == 0 && isI386Executable(path)) return path;
  return {};
}

int runWithI386Build(const char* command, const Args& args, const std::string& what) {
  std::string tool = findI386Tool();
  if (!tool.empty()) {
    std::vector<const char*> argv = {tool.c_str(), command};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    // stdio buffers are lost when execv replaces the process, so pending output is flushed first.
    std::fflush(nullptr);
    execv(tool.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails, because on success it never returns.
    std::fprintf(stderr, "krandle: cannot start the i386 build's tool %s\n", tool.c_str());
    return 255;
  }
  std::fprintf(stderr,
               "krandle: %s: i386 modules need Krandle's i386 build, and none was found.\n"
               "  Build one beside this tree: cmake -S . -B build-i386 -DKRANDLE_ARCH=i386 && cmake --build "
               "build-i386\n"
               "  (or install the krandle-i386 package, or set KRANDLE_I386 to the i386 krandle tool).\n",
               what.c_str());
  // 255 both when no tool was found and when one could not be started.
  return 255;
}
