// UDP streams: one outgoing datagram collected, one received datagram held.
#include "net/sockets/udp_stream.h"

#include <algorithm>
#include <cstring>

namespace {
// The largest payload an IPv4 datagram can carry; the receive buffer starts this large so that the
// usual datagram never makes it grow, and grows only for what a peer actually sends.
constexpr size_t kUsualDatagram = 65507;

bool timeOver(uint64_t start, int timeout) {
  return socketClockMillis() - start >= static_cast<uint64_t>(std::max(timeout, 0));
}
}  // namespace

UdpStream* UdpStream::create(SocketContext& context, int port) {
  int s = context.api->openDatagram(port);
  return s < 0 ? nullptr : new UdpStream(context, s);
}

UdpStream::UdpStream(SocketContext& context, int socket)
    : context_(context), socket_(socket), local_(context.api->localAddress(socket)) {
  sender_ = destination_ = local_;
  received_.reserve(kUsualDatagram);
}

// A closed datagram socket never lingers; closing is all there is to do.
UdpStream::~UdpStream() { context_.api->close(socket_); }

int UdpStream::read(void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  int n = std::min(count, static_cast<int>(received_.size()) - readPos_);
  if (n <= 0) return 0;
  std::memcpy(buffer, received_.data() + readPos_, static_cast<size_t>(n));
  readPos_ += n;
  return n;
}

int UdpStream::write(const void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  outgoing_.insert(outgoing_.end(), p, p + count);
  return count;
}

int UdpStream::avail() { return state_ != 0 ? 0 : static_cast<int>(received_.size()) - readPos_; }

int UdpStream::eof() {
  if (state_ != 0) return state_;
  return readPos_ >= static_cast<int>(received_.size()) ? 1 : 0;
}

void UdpStream::send(SocketAddress to) {
  if (state_ != 0) return;
  if (to.port == 0) to.port = local_.port;
  destination_ = to;
  int size = static_cast<int>(outgoing_.size());
  int sent = context_.api->sendTo(socket_, outgoing_.data(), size, to);
  // A full send queue is waited out briefly (it drains at the interface's speed); anything else that
  // is not the whole datagram fails the stream.
  if (sent == kWouldBlock &&
      waitUntilReady(context_, socket_, WaitFor::Write, socketClockMillis(), 1000) == WaitResult::Ready)
    sent = context_.api->sendTo(socket_, outgoing_.data(), size, to);
  if (sent == size)
    outgoing_.clear();
  else
    fail();
}

uint32_t UdpStream::receive() {
  if (state_ != 0) return 0;
  const uint64_t start = socketClockMillis();
  const int timeout = context_.timeouts.udpRecvTimeout;
  for (;;) {
    WaitResult w = waitUntilReady(context_, socket_, WaitFor::Read, start, timeout);
    if (w == WaitResult::TimedOut) return 0;
    if (w == WaitResult::Failed) {
      fail();
      return 0;
    }
    int size = context_.api->nextDatagramSize(socket_);
    if (size == kSocketFailed) {
      fail();
      return 0;
    }
    if (size == kWouldBlock) {
      if (timeOver(start, timeout)) return 0;
      continue;
    }
    // Sized to the waiting datagram, which therefore arrives whole, whatever its size.
    received_.assign(static_cast<size_t>(size), 0);
    readPos_ = 0;
    SocketAddress from;
    int got = context_.api->receiveFrom(socket_, received_.data(), size, &from);
    if (got < 0) {  // taken away meanwhile: nothing to read; wait again with the time that remains
      received_.clear();
      if (timeOver(start, timeout)) return 0;
      continue;
    }
    received_.resize(static_cast<size_t>(got));
    sender_ = from;
    return from.ip;
  }
}
