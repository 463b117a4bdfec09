// krandle dap: the debug adapter on standard input and output. The protocol keeps the process's
// standard output to itself; what the program (or anything it starts) writes there arrives through a
// pipe and goes to the client as output events.
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "tools/krandle/commands.h"
#include "tools/krandle/dap_session.h"

int dapCommand(const Args& args) {
  (void)args;
  // A client that goes away must not end the adapter in the middle of a write.
  signal(SIGPIPE, SIG_IGN);
  int protocolOut = dup(STDOUT_FILENO);
  int pipeEnds[2];
  if (protocolOut < 0 || pipe(pipeEnds) != 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0) {
    std::perror("krandle dap");
    return 1;
  }
  close(pipeEnds[1]);
  lsp::Transport transport(STDIN_FILENO, protocolOut);
  dap::Session session(transport);
  std::thread([&session, in = pipeEnds[0]] {
    char buffer[4096];
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) != 0;)
      if (n > 0)
        session.programOutput(std::string(buffer, static_cast<size_t>(n)));
      else if (errno != EINTR)
        break;
  }).detach();
  int status = session.run();
  std::fflush(stdout);
  // The reader threads may sit in a read that nothing will end: leave without waiting for them.
  std::_Exit(status);
}
