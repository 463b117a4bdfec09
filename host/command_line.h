// The program's argument string, cut from the process command line.
#pragma once
#include <string>

// The command line as the game executable was started: each argument (argv[0] included) in double
// quotes when it contains a space, all joined with single spaces.
std::string commandLineFromArgv(int argc, char** argv);

// Everything after the program's name: leading spaces dropped; a quoted name ends at the next double
// quote, an unquoted one at the first space; the rest (with the spaces right after the name) is the
// argument string. A line with nothing after the name, or an unclosed quote, gives the empty string.
std::string argumentString(const std::string& commandLine);
