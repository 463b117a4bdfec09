// krandle: the developer's tool. Builds modules from i386 objects, binds them into game executables,
// shows them, runs them as a host would, and lists the run-time's declarations.
#include <cstdio>
#include <cstring>

#include "tools/krandle/commands.h"

namespace {

// Printed to standard error when no command is given or the command word is not recognised.
const char kUsage[] =
    "usage: krandle compile GAME.bb -o GAME.kmod [--debug] [--warn] [--emit-c FILE.c] [--check]\n"
    "       krandle build OBJ... -o OUT.kmod [--entry NAME]\n"
    "       krandle bind MODULE.kmod|GAME.exe|GAME.bb -o GAME\n"
    "       krandle bind MODULE.kmod|GAME.exe|GAME.bb -o DIR --bundle\n"
    "       krandle extract GAME.exe -o GAME.kmod\n"
    "       krandle dump MODULE.kmod|GAME.exe\n"
    "       krandle run [--debug] [--warn] MODULE.kmod|GAME.exe|GAME.bb [ARGS...]\n"
    "       krandle symbols\n"
    "       krandle header\n"
    "       krandle help [COMMAND|TOPIC]\n"
    "       krandle reference -o DIR\n"
    "       krandle lsp                                  (a language server on standard input and output)\n"
    "       krandle dap                                  (a debug adapter on standard input and output)\n";

}  // namespace

// Dispatches on argv[1] by exact, case-sensitive comparison; the chosen command function receives
// the remaining arguments and its return value becomes the process's exit status. A missing
// command prints the usage and returns 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The arguments after the command word; with argc of 2 the range is empty.
  Args args(argv + 2, argv + argc);
  const char* command = argv[1];
  if (!std::strcmp(command, "compile")) return compileCommand(args);
  if (!std::strcmp(command, "build")) return buildCommand(args);
  if (!std::strcmp(command, "bind")) return bindCommand(args);
  if (!std::strcmp(command, "dump")) return dumpCommand(args);
  if (!std::strcmp(command, "run")) return runCommand(args);
  if (!std::strcmp(command, "symbols")) return symbolsCommand(args);
  if (!std::strcmp(command, "extract")) return extractCommand(args);
  if (!std::strcmp(command, "header")) return headerCommand(args);
  if (!std::strcmp(command, "help")) return helpCommand(args);
  if (!std::strcmp(command, "reference")) return referenceCommand(args);
  if (!std::strcmp(command, "lsp")) return lspCommand(args);
  if (!std::strcmp(command, "dap")) return dapCommand(args);
  // Any other word, a misspelt command included, falls through to the usage and exit status 2.
  std::fputs(kUsage, stderr);
  return 2;
}
