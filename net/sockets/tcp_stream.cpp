// TCP client and accepted streams.
#include "net/sockets/tcp_stream.h"

#include <algorithm>
#include <cstring>

#include "net/sockets/tcp_server.h"

namespace {
// How long a connection attempt or a write may wait when the read time-out is 0 ("do not wait"),
// which would otherwise make every connection attempt and every large write fail.
constexpr int kDefaultWaitMillis = 10000;

int boundedWait(const SocketContext& c) {
  return c.timeouts.tcpReadTimeout > 0 ? c.timeouts.tcpReadTimeout : kDefaultWaitMillis;
}
}  // namespace

TcpStream* TcpStream::connect(SocketContext& context, SocketAddress to, int localPort) {
  int s = context.api->startConnect(to, localPort);
  if (s < 0) return nullptr;
  // The wait may end the run (a closed window): the socket is closed on that way out as well.
  struct Pending {
    SocketApi* api;
    int socket;
    ~Pending() { api->close(socket); }
  } pending{context.api, s};
  if (Deadline(boundedWait(context)).wait(context, s, WaitFor::Write) != WaitResult::Ready ||
      !context.api->finishConnect(s))
    return nullptr;
  pending.socket = -1;
  return new TcpStream(context, s, nullptr);
}

TcpStream::TcpStream(SocketContext& context, int socket, TcpServer* server)
    : context_(context),
      socket_(socket),
      server_(server),
      remote_(context.api->peerAddress(socket)),
      readAhead_(new char[kReadAhead]) {}

// Closing never waits: the system sends what is queued in the background, as it does for every
// socket closed without a lingering time.
TcpStream::~TcpStream() {
  if (server_) server_->forget(this);
  context_.api->close(socket_);
}

int TcpStream::takeReadAhead(char* out, int count) {
  int n = std::min(count, aheadEnd_ - aheadPos_);
  if (n <= 0) return 0;
  std::memcpy(out, readAhead_.get() + aheadPos_, static_cast<size_t>(n));
  aheadPos_ += n;
  return n;
}

int TcpStream::read(void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  int got = takeReadAhead(p, count);
  if (got == count) return got;
  Deadline ownDeadline(context_.timeouts.tcpReadTimeout);
  Deadline& deadline = inText_ ? textDeadline_ : ownDeadline;
  while (got < count) {
    int want = count - got;
    bool direct = want >= kReadAhead;
    int r = direct ? context_.api->receive(socket_, p + got, want)
                   : context_.api->receive(socket_, readAhead_.get(), kReadAhead);
    if (r > 0) {
      if (direct) {
        got += r;
      } else {
        aheadPos_ = 0;
        aheadEnd_ = r;
        got += takeReadAhead(p + got, want);
      }
      continue;
    }
    if (r == 0) {
      state_ = 1;
      break;
    }
    if (r == kSocketFailed || deadline.wait(context_, socket_, WaitFor::Read) != WaitResult::Ready) {
      state_ = -1;
      break;
    }
  }
  return got;
}

void TcpStream::beginText() {
  inText_ = true;
  textDeadline_ = Deadline(context_.timeouts.tcpReadTimeout);
}

// Everything is handed to the system, waiting for room while the peer reads slowly; a peer that
// stops reading for the whole wait fails the stream, so a write never blocks for ever.
int TcpStream::write(const void* buffer, int count) {
  if (state_ != 0 || count <= 0) return 0;
  Deadline deadline(boundedWait(context_));
  const char* p = static_cast<const char*>(buffer);
  int sent = 0;
  while (sent < count) {
    int r = context_.api->send(socket_, p + sent, count - sent);
    if (r > 0) {
      sent += r;
      continue;
    }
    if (r == kSocketFailed || deadline.wait(context_, socket_, WaitFor::Write) != WaitResult::Ready) {
      state_ = -1;
      return 0;
    }
  }
  return sent;
}

int TcpStream::avail() {
  int n = context_.api->pending(socket_);
  if (n >= 0) return n + (aheadEnd_ - aheadPos_);
  state_ = -1;
  return 0;
}

int TcpStream::eof() {
  if (state_ != 0) return state_;
  if (aheadPos_ < aheadEnd_) return 0;
  WaitResult w = context_.api->wait(socket_, WaitFor::Read, 0);
  if (w == WaitResult::TimedOut) return 0;
  if (w == WaitResult::Failed) {
    state_ = -1;
  } else {
    int n = context_.api->pending(socket_);
    if (n < 0)
      state_ = -1;
    else if (n == 0)
      state_ = 1;
  }
  return state_;
}
