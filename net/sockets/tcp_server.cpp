// Listening TCP servers.
#include "net/sockets/tcp_server.h"

#include "net/sockets/tcp_stream.h"

TcpServer* TcpServer::create(SocketContext& context, int port) {
  int s = context.api->openListener(port, 5);
  return s < 0 ? nullptr : new TcpServer(context, s);
}

// Each stream leaves accepted_ and is detached before it is deleted, so its destructor does not
// call forget on this server.
TcpServer::~TcpServer() {
  while (!accepted_.empty()) {
    TcpStream* s = *accepted_.begin();
    accepted_.erase(accepted_.begin());
    s->detachFromServer();
    delete s;
  }
  context_.api->close(socket_);
}

TcpStream* TcpServer::accept() {
  // A failed server stays failed, and every later call returns null without waiting.
  if (state_ != 0) return nullptr;
  // A time-out returns null and leaves the server usable; a failed wait counts as a failed
  // listener.
  WaitResult w = Deadline(context_.timeouts.tcpAcceptTimeout).wait(context_, socket_, WaitFor::Read);
  if (w == WaitResult::TimedOut) return nullptr;
  int s = w == WaitResult::Ready ? context_.api->accept(socket_) : kSocketFailed;
  if (s == kWouldBlock) return nullptr;  // the client went away first, or no descriptor is free now
  if (s < 0) {
    state_ = -1;
    return nullptr;
  }
  TcpStream* stream = new TcpStream(context_, s, this);
  accepted_.insert(stream);
  return stream;
}
