// What an editor shows about a run-time command, from the command reference: its declaration as a
// person reads it ("Text x, y, text$ [, centre_x = 0, centre_y = 0]"), where each parameter stands in
// that text, and its entry.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "compiler/command_table.h"

namespace lsp {

// A callable's declaration with the place of each parameter in it (byte offsets, end excluded).
struct Signature {
  std::string label;
  std::vector<std::pair<int, int>> parameters;
  std::string documentation;  // Markdown
};

// The command of a lower-case name, or null.
const basic::Command* findCommand(const std::string& name);
// A command's declaration as a person reads it.
std::string commandDeclaration(const basic::Command& command);
// The same with its parameters' places, and its entry as documentation.
Signature commandSignature(const basic::Command& command);
// A command's reference entry in Markdown, and its first sentence.
std::string commandMarkdown(const basic::Command& command);
std::string commandSummary(const basic::Command& command);
// A signature of the program's own: name with suffix and the parameters as declared.
Signature functionSignature(const std::string& nameWithSuffix, const std::vector<std::string>& parameters);

}  // namespace lsp
