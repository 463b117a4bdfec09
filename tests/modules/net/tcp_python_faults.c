/* Peers that misbehave: one resets the connection in the middle of an int, one resets while the
 * program writes (no SIGPIPE ends it; Eof sees the connection gone as a close by the peer, 1, since
 * nothing is left to read). */
#include "line.h"

//@ peer tcp_reset
//> reset mid-int: 513 eof -1
//> writes into a reset connection: eof 1, still running
int main(void) {
  int port = peerPort("KR_PEER_PORT");
  _ftcptimeouts(5000, 0);
  int s = _fopentcpstream(S("127.0.0.1"), port, 0);
  put("reset mid-int: ");
  putInt(_freadint(s)); /* two bytes came, then the reset: they stay in the low end */
  put(" eof ");
  putInt(_feof(s));
  endLine();
  _fclosetcpstream(s);

  s = _fopentcpstream(S("127.0.0.1"), port, 0);
  for (int i = 0; i < 20 && _feof(s) == 0; ++i) {
    _fwriteint(s, i);
    _fdelay(50);
  }
  put("writes into a reset connection: eof ");
  putInt(_feof(s));
  put(", still running");
  endLine();
  _fclosetcpstream(s);
  return 0;
}
