// A connected TCP socket as a stream. Reads wait for all the bytes asked for, up to the read time-out
// for the whole call; a time-out or an error fails the stream for good, a graceful close by the peer
// marks it closed. Both keep the bytes that did arrive. Small reads are served from a read-ahead
// buffer, so that a run of ReadInts costs one receive per buffer rather than one per value; the bytes
// in it count as available and are delivered before the stream's state can change.
//
// ReadLine and ReadString take at most kTextLimit bytes per call, and their whole call shares one
// read time-out: a peer can neither exhaust the program's memory nor hold it by trickling bytes.
#pragma once
#include <memory>

#include "runtime/stream.h"
#include "net/sockets/socket_context.h"

class TcpServer;

class TcpStream final : public Stream {
 public:
  // Connects to `to` (from `localPort` unless it is 0), waiting up to the read time-out (10 s when
  // that is 0 or less, since a connection cannot be made without waiting); null on failure.
  static TcpStream* connect(SocketContext& context, SocketAddress to, int localPort);
  // Wraps a socket that `server` accepted.
  TcpStream(SocketContext& context, int socket, TcpServer* server);
  ~TcpStream() override;

  int read(void* buffer, int count) override;
  int write(const void* buffer, int count) override;
  int avail() override;
  int eof() override;
  void beginText() override;
  void endText() override { inText_ = false; }
  int textLimit() const override { return kTextLimit; }
  void refuseText() override { state_ = -1; }

  static constexpr int kTextLimit = 16 << 20;

  SocketAddress remote() const { return remote_; }
  TcpServer* server() const { return server_; }
  // The server is closing: it forgets this stream itself.
  void detachFromServer() { server_ = nullptr; }

 private:
  SocketContext& context_;
  int socket_;
  TcpServer* server_;
  int state_ = 0;  // 0 usable, 1 closed by the peer, -1 failed
  SocketAddress remote_;
  static constexpr int kReadAhead = 16384;
  std::unique_ptr<char[]> readAhead_;
  int aheadPos_ = 0, aheadEnd_ = 0;  // unread bytes are readAhead_[aheadPos_, aheadEnd_)
  // The time-out of the ReadLine or ReadString under way, shared by all of its reads.
  bool inText_ = false;
  Deadline textDeadline_{0};

  int takeReadAhead(char* out, int count);
};
