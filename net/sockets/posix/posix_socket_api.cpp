// The socket backend over BSD sockets: IPv4 only, every socket non-blocking and closed on exec, no
// SIGPIPE from a peer that went away (MSG_NOSIGNAL on every send).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/sockets/socket_api.h"

namespace {

sockaddr_in toSockaddr(SocketAddress a) {
  sockaddr_in s{};
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = htonl(a.ip);
  s.sin_port = htons(static_cast<uint16_t>(a.port));
  return s;
}

SocketAddress fromSockaddr(const sockaddr_in& s) { return {ntohl(s.sin_addr.s_addr), ntohs(s.sin_port)}; }

// Errors that say "nothing now" rather than "this socket is broken".
bool transient(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

int newSocket(int type) { return ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

bool bindAny(int s, int port) {
  sockaddr_in a = toSockaddr({INADDR_ANY, port});
  return ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

class PosixSocketApi final : public SocketApi {
 public:
  bool ready() const override { return true; }

  std::vector<uint32_t> lookUp(const char* name) override {
    char own[256];
    if (!*name) {
      if (gethostname(own, sizeof own) != 0) return {};
      own[sizeof own - 1] = 0;
      name = own;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
    std::vector<uint32_t> ips;
    for (addrinfo* i = found; i; i = i->ai_next)
      if (i->ai_family == AF_INET)
        ips.push_back(ntohl(reinterpret_cast<sockaddr_in*>(i->ai_addr)->sin_addr.s_addr));
    freeaddrinfo(found);
    return ips;
  }

  bool parseDotted(const char* text, uint32_t* ip) override {
    in_addr a;
    if (inet_aton(text, &a) == 0) return false;
    *ip = ntohl(a.s_addr);
    return true;
  }

  int openDatagram(int port) override {
    int s = newSocket(SOCK_DGRAM);
    if (s < 0) return -1;
    if (!bindAny(s, port)) {
      ::close(s);
      return -1;
    }
    return s;
  }

  int openListener(int port, int backlog) override {
    int s = newSocket(SOCK_STREAM);
    if (s < 0) return -1;
    // A server started again at once gets its port back although connections of its previous run
    // still wait out their close; another live listener on the port still makes the bind fail.
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (!bindAny(s, port) || ::listen(s, backlog) != 0) {
      ::close(s);
      return -1;
    }
    return s;
  }

  int startConnect(SocketAddress to, int localPort) override {
    int s = newSocket(SOCK_STREAM);
    if (s < 0) return -1;
    if (localPort != 0 && !bindAny(s, localPort)) {
      ::close(s);
      return -1;
    }
    sockaddr_in a = toSockaddr(to);
    int r;
    do r = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno != EINPROGRESS) {
      ::close(s);
      return -1;
    }
    return s;
  }

  bool finishConnect(int s) override {
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return false;
    sockaddr_in peer;
    len = sizeof peer;
    return getpeername(s, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
  }

  int accept(int listener) override {
    int s = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s >= 0) return s;
    // A client that reset before it was taken, or a process out of descriptors or memory, is no
    // fault of the listener: the next call may succeed.
    if (transient(errno) || errno == ECONNABORTED || errno == EPROTO || errno == EMFILE || errno == ENFILE ||
        errno == ENOBUFS || errno == ENOMEM || errno == EPERM)
      return kWouldBlock;
    return kSocketFailed;
  }

  void close(int s) override {
    if (s >= 0) ::close(s);
  }

  WaitResult wait(int s, WaitFor what, int millis) override {
    pollfd p{s, static_cast<short>(what == WaitFor::Read ? POLLIN : POLLOUT), 0};
    int r = ::poll(&p, 1, millis < 0 ? 0 : millis);
    if (r < 0) return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    if (r == 0) return WaitResult::TimedOut;
    if (p.revents & POLLNVAL) return WaitResult::Failed;
    // An error or hang-up is "ready": the transfer that follows reports what happened.
    return WaitResult::Ready;
  }

  int receive(int s, void* buffer, int count) override {
    ssize_t r = ::recv(s, buffer, static_cast<size_t>(count), MSG_DONTWAIT);
    if (r >= 0) return static_cast<int>(r);
    return transient(errno) ? kWouldBlock : kSocketFailed;
  }

  int send(int s, const void* buffer, int count) override {
    ssize_t r = ::send(s, buffer, static_cast<size_t>(count), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (r >= 0) return static_cast<int>(r);
    return transient(errno) || errno == ENOBUFS ? kWouldBlock : kSocketFailed;
  }

  int pending(int s) override {
    int n = 0;
    return ioctl(s, FIONREAD, &n) == 0 ? n : -1;
  }

  int receiveFrom(int s, void* buffer, int count, SocketAddress* from) override {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ssize_t r = ::recvfrom(s, buffer, static_cast<size_t>(count), MSG_DONTWAIT,
                           reinterpret_cast<sockaddr*>(&a), &len);
    if (r < 0) return transient(errno) ? kWouldBlock : kSocketFailed;
    *from = fromSockaddr(a);
    return static_cast<int>(r);
  }

  int sendTo(int s, const void* buffer, int count, SocketAddress to) override {
    sockaddr_in a = toSockaddr(to);
    ssize_t r = ::sendto(s, buffer, static_cast<size_t>(count), MSG_DONTWAIT | MSG_NOSIGNAL,
                         reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (r >= 0) return static_cast<int>(r);
    return transient(errno) || errno == ENOBUFS ? kWouldBlock : kSocketFailed;
  }

  SocketAddress localAddress(int s) override {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
    return fromSockaddr(a);
  }

  SocketAddress peerAddress(int s) override {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getpeername(s, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
    return fromSockaddr(a);
  }
};

}  // namespace

// BSD sockets where a datagram socket can be made (the probe stands in for starting a network layer).
SocketApi* openPosixSocketApi(std::string& reason) {
  int probe = newSocket(SOCK_DGRAM);
  if (probe < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  ::close(probe);
  return new PosixSocketApi();
}
