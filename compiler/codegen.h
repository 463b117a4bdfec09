// The back end: a resolved Program to one C translation unit, for an i386 module or a native shared
// object. Name and type resolution
// (suffix rules, implicit locals, constants) happens here as the code is written; errors go to the
// diagnostics and no C is worth compiling when any was reported.
#pragma once
#include <string>

#include "compiler/ast.h"
#include "compiler/c_prelude.h"
#include "compiler/source.h"

namespace basic {

struct CodegenOptions {
  bool debug = false;  // call the debug hooks before every statement and around every function
  bool lint = false;   // also the warnings about idioms that are usually meant (reading a fresh local)
  Linkage linkage = Linkage::Module;
};

std::string generateC(const Program& program, const Sources& sources, Diagnostics& diagnostics,
                      const CodegenOptions& options);

}  // namespace basic
