/* Debug mode: a stream that its server took with it is no longer a TCP stream. */
#include "line.h"

//@ debug
//> host index 1 of 1: 127.0.0.1
//! exit 1
//! stderr TCP Stream does not exist
int main(void) {
  _fcounthostips(S("127.0.0.1"));
  put("host index 1 of 1: ");
  putStr(_fdottedip(_fhostip(1)));
  endLine();
  int port;
  int server = serverFrom(43700 + (_fmillisecs() & 1023) * 8, &port);
  _ftcptimeouts(10000, 5000);
  int client = _fopentcpstream(S("127.0.0.1"), port, 0);
  int conn = _faccepttcpstream(server);
  _fclosetcpserver(server);
  _fclosetcpstream(client);
  _fclosetcpstream(conn);
  return 0;
}
