// The BASIC compiler's front end on arbitrary source text: lexer, parser, name and type resolution,
// constant folding and the generation of C (everything before gcc). The commands are the run-time's
// own declarations (`krandle symbols`, compiled into the target).
//
// The target runs in its own empty directory (tools/fuzz.sh sees to it), so that an Include of a
// relative name finds nothing of the developer's.
#include <cstdlib>

#include "compiler/codegen.h"
#include "compiler/command_table.h"
#include "compiler/parser.h"

// The command table is made once, here, not inside the first input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  basic::commandTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  basic::Sources sources;
  const int main = sources.add("game.bb", std::string(reinterpret_cast<const char*>(data), size));
  basic::Diagnostics diagnostics(sources);
  const basic::Program program = basic::parse(sources, main, diagnostics);
  const std::string c = basic::generateC(program, sources, diagnostics, basic::CodegenOptions{});
  // Without errors there is C to compile; every error is reported in the text.
  if (diagnostics.errors() == 0 && c.empty()) std::abort();
  if (diagnostics.errors() > 0 && diagnostics.text().empty()) std::abort();
  return 0;
}
