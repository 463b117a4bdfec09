// The subcommands of the krandle tool. Each takes the arguments after its own name and returns the
// process's exit status.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int buildCommand(const Args& args);
int bindCommand(const Args& args);
int dumpCommand(const Args& args);
int runCommand(const Args& args);
int symbolsCommand(const Args& args);
int extractCommand(const Args& args);
int headerCommand(const Args& args);
int compileCommand(const Args& args);
int helpCommand(const Args& args);
int referenceCommand(const Args& args);
int lspCommand(const Args& args);
int dapCommand(const Args& args);

// Compiles BASIC source into a program's bytes (a module image in the i386 build, a native shared object
// otherwise); diagnostics go to standard error, the tool's own messages starting with `tool` (the
// command the user ran: "krandle run").
bool compileToImage(const std::string& tool, const std::string& path, bool debug, bool lint,
                    std::vector<uint8_t>& image);

// Small file helpers shared by the subcommands.
bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);
// Writes through a temporary file beside `path` and renames it, so a failure leaves no partial file.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode, std::string& error);
// The directory of the running krandle executable.
std::string toolDirectory();
