// The run-time's commands as the compiler sees them: read from the symbol registry in this process,
// so names, parameter types and defaults are the run-time's own declarations.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace basic {

struct CommandParam {
  char type = '%';  // '%', '#' or '$'
  std::string name;
  bool hasDefault = false;
  std::string defaultText;  // as declared: "0", "-1", "" (quotes removed for strings)
};

struct Command {
  std::string spelling;  // "KeyDown"
  std::string linkName;  // "_fkeydown"
  char result = 0;       // 0 (none), '%', '#' or '$'
  std::vector<CommandParam> params;
};

// Parses one declaration ("%KeyDown%key"); false for helper symbols and malformed text.
bool parseDeclaration(const std::string& declaration, Command& out);

// Every command of the registry by lower-case name.
const std::map<std::string, Command>& commandTable();

}  // namespace basic
