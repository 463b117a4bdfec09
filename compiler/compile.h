// The whole compiler: a BASIC source file to a program for the build's own architecture, through
// generated C and gcc: an i386 module image (made by the module builder of `krandle build`) in the i386
// build, a native shared object whose link table the loader fills (host/native_program.h) otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/module_image.h"

namespace basic {

struct CompileOptions {
  bool debug = false;      // debug hooks with file, line and function
  std::string keepC;       // when set, the generated C is also written to this path
  bool checkOnly = false;  // stop after the front end and the C text (no gcc)
  bool lint = false;       // --warn: the lint warnings too
  // What the tool's own messages (a missing file, gcc failing) start with: the command the user ran.
  std::string tool = "krandle compile";
};

// Compiles `path` into the program's bytes. On failure returns false; `messages` holds the diagnostics
// (or the tool's error). Warnings may be in `messages` on success too.
bool compileFile(const std::string& path, const CompileOptions& options, std::vector<uint8_t>& out,
                 std::string& messages);

// True when a path names BASIC source (ends in .bb, any case).
bool isBasicSource(const std::string& path);

}  // namespace basic
