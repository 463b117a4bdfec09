// The parser: tokens of the main file (and the files it includes) to a Program. Errors are reported
// and the parser goes on at the next line, so one run shows several.
#pragma once
#include <set>
#include <string>

#include "compiler/ast.h"
#include "compiler/source.h"

namespace basic {

// Parses the file `mainFile` of `sources` (loading included files into `sources`).
Program parse(Sources& sources, int mainFile, Diagnostics& diagnostics);

// The keywords (lower case): no variable, function or type may take these names.
const std::set<std::string>& reservedWords();

}  // namespace basic
