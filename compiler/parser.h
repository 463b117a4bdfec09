// The parser: tokens of the main file (and the files it includes) to a Program. Errors are reported
// and the parser goes on at the next line, so one run shows several.
#pragma once
#include "compiler/ast.h"
#include "compiler/source.h"

namespace basic {

// Parses the file `mainFile` of `sources` (loading included files into `sources`).
Program parse(Sources& sources, int mainFile, Diagnostics& diagnostics);

}  // namespace basic
