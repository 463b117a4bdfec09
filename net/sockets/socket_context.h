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

// Waits until `socket` is ready for `what` or `timeoutMillis` have passed since `startMillis` (a
// time-out of 0 or below only looks). The wait runs in short slices with the event pump between them.
WaitResult waitUntilReady(SocketContext& context, int socket, WaitFor what, uint64_t startMillis,
                          int timeoutMillis);

// Milliseconds of a monotonic clock.
uint64_t socketClockMillis();
