// What every socket object shares: the backend, the three module-wide time-outs, and the event pump
// that long waits call between their slices.
#pragma once
#include <cstdint>

#include "net/sockets/socket_api.h"

struct SocketTimeouts {
  int udpRecvTimeout = 0;      // milliseconds RecvUDPMsg may wait
  int tcpReadTimeout = 10000;  // milliseconds one TCP read (and connect, and write) may take in total
  int tcpAcceptTimeout = 0;    // milliseconds AcceptTCPStream may wait
};

struct SocketContext {
  SocketApi* api = nullptr;
  SocketTimeouts timeouts;
  // Lets the window's events flow during a long wait. It may end the run by throwing (a closed
  // window), so every object is in a consistent state whenever a wait calls it.
  void (*pumpEvents)() = nullptr;
};

// The time-out of one operation, counted from its first wait: an operation that never has to wait
// (the data was already there) never reads the clock.
class Deadline {
 public:
  explicit Deadline(int timeoutMillis) : timeout_(timeoutMillis < 0 ? 0 : timeoutMillis) {}
  // Waits until `socket` is ready for `what` or the time is up (a time-out of 0 only looks). The wait
  // runs in short slices with the event pump between them.
  WaitResult wait(SocketContext& context, int socket, WaitFor what);
  bool over();

 private:
  uint64_t start();
  int timeout_;
  uint64_t start_ = 0;
  bool started_ = false;
};
