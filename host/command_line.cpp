// Cutting the argument string from the command line.
#include "host/command_line.h"

#include <cstring>
#include <string_view>

std::string commandLineFromArgv(int argc, char** argv) {
  std::string line;
  if (argc > 0 && argv[0]) {
    bool quote = std::strchr(argv[0], ' ') != nullptr;
    if (quote) line += '"';
    line += argv[0];
    if (quote) line += '"';
  }
  for (int i = 1; i < argc; ++i) {
    line += ' ';
    line += argv[i] ? argv[i] : "";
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
