// Cutting the argument string from the command line.
#include "host/command_line.h"

#include <cstring>
#include <string_view>

namespace {

// An argument holding a space goes in double quotes, so the line reads back as the same arguments.
void appendArgument(std::string& line, const char* arg) {
  const bool quote = std::strchr(arg, ' ') != nullptr;
  if (quote) line += '"';
  line += arg;
  if (quote) line += '"';
}

}  // namespace

std::string commandLineFromArgv(int argc, char** argv) {
  std::string line;
  if (argc > 0 && argv[0]) appendArgument(line, argv[0]);
  for (int i = 1; i < argc; ++i) {
    line += ' ';
    appendArgument(line, argv[i] ? argv[i] : "");
  }
  return line;
}

std::string argumentString(const std::string& commandLine) {
  size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  std::string_view line(commandLine);
  line.remove_prefix(start);
  size_t end = line[0] == '"' ? line.find('"', 1) : line.find(' ');
  return end == std::string::npos ? std::string() : std::string(line.substr(end + 1));
}
