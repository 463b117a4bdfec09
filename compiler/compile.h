// The whole compiler: a BASIC source file to a module image, through generated C, gcc and the module
// builder of `krandle build`.
#pragma once
#include <string>

#include "host/module_image.h"

namespace basic {

struct CompileOptions {
  bool debug = false;      // debug hooks with file, line and function
  std::string keepC;       // when set, the generated C is also written to this path
  bool checkOnly = false;  // stop after the front end and the C text (no gcc)
  bool lint = false;       // --warn: the lint warnings too
};

// Compiles `path`. On failure returns false; `messages` holds the diagnostics (or the tool's error).
// Warnings may be in `messages` on success too.
bool compileFile(const std::string& path, const CompileOptions& options, ModuleImage& out,
                 std::string& messages);

// True when a path names BASIC source (ends in .bb, any case).
bool isBasicSource(const std::string& path);

}  // namespace basic
