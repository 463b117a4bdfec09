// UDP streams: one outgoing datagram collected, one received datagram held.
#include "net/sockets/udp_stream.h"

#include <algorithm>
#include <cstring>

// namespace

UdpStream* UdpStream::create(SocketContext& context, int port) {
  int s = context.api->openDatagram(port);
  return s < 0 ? nullptr : new UdpStream(context, s);
}

UdpStream::UdpStream(SocketContext& context, int socket)
    : context_(context),
      socket_(socket),
      received_(new char[kReceiveCapacity]),
      local_(context.api->localAddress(socket)) {
  sender_ = destination_ = local_;
}

// A closed datagram socket never lingers; closing is all there is to do.
UdpStream::~UdpStream() { context_.api->close(socket_); }

int UdpStream::read(void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  int n = std::min(count, receivedLength_ - readPos_);
  if (n <= 0) return 0;
  std::memcpy(buffer, received_.get() + readPos_, static_cast<size_t>(n));
  readPos_ += n;
  return n;
}

int UdpStream::write(const void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  outgoing_.insert(outgoing_.end(), p, p + count);
  return count;
}

int UdpStream::avail() { return state_ != 0 ? 0 : receivedLength_ - readPos_; }

int UdpStream::eof() {
  if (state_ != 0) return state_;
  return readPos_ >= receivedLength_ ? 1 : 0;
}

void UdpStream::send(SocketAddress to) {
  if (state_ != 0) return;
  if (to.port == 0) to.port = local_.port;
  destination_ = to;
  int size = static_cast<int>(outgoing_.size());
  int sent = context_.api->sendTo(socket_, outgoing_.data(), size, to);
  // A full send queue is waited out briefly (it drains at the interface's speed); anything else that
  // is not the whole datagram fails the stream.
  if (sent == kWouldBlock && Deadline(1000).wait(context_, socket_, WaitFor::Write) == WaitResult::Ready)
    sent = context_.api->sendTo(socket_, outgoing_.data(), size, to);
  if (sent == size)
    outgoing_.clear();
  else
    fail();
}

// A datagram already waiting is taken at once; otherwise the wait is bounded by the receive time-out.
// Until one arrives, the last datagram, its read position and its sender stay as they were.
uint32_t UdpStream::receive() {
  if (state_ != 0) return 0;
  Deadline deadline(context_.timeouts.udpRecvTimeout);
  for (;;) {
    SocketAddress from;
    int got = context_.api->receiveFrom(socket_, received_.get(), kReceiveCapacity, &from);
    if (got >= 0) {
      receivedLength_ = got;
      readPos_ = 0;
      sender_ = from;
      return from.ip;
    }
    // A receive that fails after the socket was readable is tried again with the time that remains.
    if (got == kSocketFailed && deadline.over()) return 0;
    WaitResult w = deadline.wait(context_, socket_, WaitFor::Read);
    if (w == WaitResult::TimedOut) return 0;
    if (w == WaitResult::Failed) {
      fail();
      return 0;
    }
    if (got == kSocketFailed && context_.pumpEvents) context_.pumpEvents();
  }
}
