// The i386 build, seen from a native krandle tool. Module images (`krandle build` modules, other
// compilers' modules, Windows-built games) are i386 machine code that only the i386 build runs; the
// native tool hands commands that run them over to that build's tool, found in this order:
//   1. $KRANDLE_I386: the path of the i386 build's krandle tool;
//   2. build-i386/bin/krandle, then build/bin/krandle (an older tree's), beside the build folder this
//      tool lies in (a source tree with a native build and an i386 one built with -DKRANDLE_ARCH=i386);
//   3. /usr/lib/i386-linux-gnu/krandle/bin/krandle (the optional krandle-i386 package).
#pragma once
#include <string>

#include "tools/krandle/commands.h"

// Whether this tool is the native build's (and so hands module images to the i386 build).
bool isNativeTool();

// The i386 build's krandle tool, or empty when none is found.
std::string findI386Tool();

// Runs the i386 tool with `command` and `args` in place of this process (it does not return when that
// works). Without an i386 build, says plainly that `what` needs it and how to get it, and returns 255.
int runWithI386Build(const char* command, const Args& args, const std::string& what);
