// A listening TCP socket and the streams it accepted that are still open.
#pragma once
#include <set>

#include "net/sockets/socket_context.h"
#include "runtime/handle_registry.h"

class TcpStream;

class TcpServer : public Handled {
 public:
  // Listening on `port` on all interfaces with a backlog of 5; null on failure.
  static TcpServer* create(SocketContext& context, int port);
  // Closes the accepted streams that are still open, then the listening socket.
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // The next waiting connection, waiting up to the accept time-out; null when none came.
  TcpStream* accept();

  const std::set<TcpStream*>& accepted() const { return accepted_; }
  void forget(TcpStream* s) { accepted_.erase(s); }

 private:
  TcpServer(SocketContext& context, int socket) : context_(context), socket_(socket) {}

  SocketContext& context_;
  int socket_;
  int state_ = 0;  // 0 usable, -1 failed
  std::set<TcpStream*> accepted_;
};
