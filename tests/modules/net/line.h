/* One output line built from pieces (arguments are evaluated in a fixed order, which matters when
 * every call moves a stream), and the loopback address and peer ports of the network tests. */
#ifndef NET_LINE_H
#define NET_LINE_H
#include "../files/line.h"

#define LOOPBACK 2130706433 /* 127.0.0.1 */

/* A port of the Python peer that the test runner started (KR_PEER_PORT, KR_PEER_PORT2...). */
static int peerPort(const char* variable) { return __krStrToInt(_fgetenv(S(variable))); }

/* A TCP server on the first free port from `first` on. */
static int serverFrom(int first, int* port) {
  for (*port = first; *port < first + 200; ++*port) {
    int server = _fcreatetcpserver(*port);
    if (server) return server;
  }
  return 0;
}
#endif
