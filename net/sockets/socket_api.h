// The socket operations that the stream objects are built on, behind one interface so that a machine
// without networking gets an inert backend instead of failures scattered through the objects.
//
// Addresses are IPv4 in host byte order; a socket is a small integer (-1: none). Every socket the
// backend makes is non-blocking: the objects above decide how long to wait, in slices, so that the
// window's events keep flowing during long waits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SocketAddress {
  uint32_t ip = 0;  // host byte order
  int port = 0;     // 0 ... 65535
};

enum class WaitResult { Ready, TimedOut, Failed };
enum class WaitFor { Read, Write };

// Results of the non-blocking transfers below besides a count of bytes.
constexpr int kWouldBlock = -1;
constexpr int kSocketFailed = -2;

class SocketApi {
 public:
  virtual ~SocketApi() = default;

  // Whether the backend can make sockets at all.
  virtual bool ready() const = 0;

  // Every IPv4 address of a host name, in the resolver's order; empty when the lookup fails. An empty
  // name is this machine's own name.
  virtual std::vector<uint32_t> lookUp(const char* name) = 0;
  // A dotted address ("127.0.0.1", and the shorter forms the classic parser takes); false otherwise.
  virtual bool parseDotted(const char* text, uint32_t* ip) = 0;

  // A datagram socket bound to `port` on all interfaces (0: any free port); -1 on failure.
  virtual int openDatagram(int port) = 0;
  // A stream socket listening on `port` on all interfaces; -1 on failure.
  virtual int openListener(int port, int backlog) = 0;
  // A stream socket (bound to `localPort` unless it is 0) with its connection to `to` under way;
  // -1 when it cannot be started. finishConnect tells, once the socket is writable, whether it worked.
  virtual int startConnect(SocketAddress to, int localPort) = 0;
  virtual bool finishConnect(int socket) = 0;
  // A connection waiting on a listener: the new socket, kWouldBlock when none is waiting (or it went
  // away before it was taken), kSocketFailed when the listener itself has failed.
  virtual int accept(int listener) = 0;
  virtual void close(int socket) = 0;

  // Waits at most `millis` (0: only looks) until the socket is readable or writable.
  virtual WaitResult wait(int socket, WaitFor what, int millis) = 0;

  // Stream transfers: a count (0 from receive: the peer closed), kWouldBlock or kSocketFailed.
  virtual int receive(int socket, void* buffer, int count) = 0;
  virtual int send(int socket, const void* buffer, int count) = 0;
  // Bytes waiting to be read; -1 on failure.
  virtual int pending(int socket) = 0;

  // One datagram (a longer one is cut to `count`): its size, kWouldBlock or kSocketFailed.
  virtual int receiveFrom(int socket, void* buffer, int count, SocketAddress* from) = 0;
  virtual int sendTo(int socket, const void* buffer, int count, SocketAddress to) = 0;

  // The address a socket is bound to, and the address of its peer; zeros when they cannot be read.
  virtual SocketAddress localAddress(int socket) = 0;
  virtual SocketAddress peerAddress(int socket) = 0;
};

// The two backends, chosen when a run starts (platform/backends.cpp); the caller owns the result.
// BSD sockets: null, with the reason in `reason`, where no socket can be made.
SocketApi* openPosixSocketApi(std::string& reason);
// The inert backend (every operation fails, lookUp finds nothing), so that programs still run.
SocketApi* openNullSocketApi();
