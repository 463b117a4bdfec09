// A datagram socket as a stream: writes collect the next datagram to send, reads take apart the last
// datagram received. Nothing moves on the network except in send() and receive().
#pragma once
#include <memory>
#include <vector>

#include "runtime/stream.h"
#include "net/sockets/socket_context.h"

class UdpStream final : public Stream {
 public:
  // Bound to `port` on all interfaces (0: any free port); null when no socket can be made.
  static UdpStream* create(SocketContext& context, int port);
  ~UdpStream() override;

  int read(void* buffer, int count) override;
  int write(const void* buffer, int count) override;
  int avail() override;
  int eof() override;

  // Sends everything written since the last send as one datagram to `to` (port 0: this stream's own
  // port). A datagram the system refuses fails the stream and keeps the bytes.
  void send(SocketAddress to);
  // Takes the next datagram, waiting up to the receive time-out: the sender's IP, or 0 when none came.
  uint32_t receive();

  SocketAddress local() const { return local_; }
  SocketAddress sender() const { return sender_; }
  int state() const { return state_; }

 private:
  UdpStream(SocketContext& context, int socket);
  void fail() { state_ = -1; }

  SocketContext& context_;
  int socket_;
  int state_ = 0;  // 0 usable, -1 failed
  // Room for the largest datagram IPv4 can carry, so every datagram arrives whole in one receive.
  static constexpr int kReceiveCapacity = 65536;
  std::unique_ptr<char[]> received_;
  int receivedLength_ = 0;
  int readPos_ = 0;
  std::vector<char> outgoing_;
  SocketAddress local_, sender_, destination_;
};
