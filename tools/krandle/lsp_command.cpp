// krandle lsp: the language server on standard input and output.
#include <unistd.h>

#include "tools/krandle/commands.h"
#include "tools/krandle/lsp_server.h"

int lspCommand(const Args& args) {
  (void)args;
  lsp::Transport transport(STDIN_FILENO, STDOUT_FILENO);
  return lsp::Server(transport).run();
}
