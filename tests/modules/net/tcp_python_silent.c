/* A peer that accepts and never writes: ReadInt gives 0 after the read time-out and the stream has
 * failed. A listener whose queue is full never answers: the connection attempt ends at the time-out. */
#include "line.h"

//@ peer tcp_silent
//> silent peer: 0 eof -1 next read 0
//> unanswered connection attempt: 0
int main(void) {
  _ftcptimeouts(1500, 0);
  int s = _fopentcpstream(S("127.0.0.1"), peerPort("KR_PEER_PORT"), 0);
  put("silent peer: ");
  putInt(_freadint(s));
  put(" eof ");
  putInt(_feof(s));
  put(" next read ");
  putInt(_freadint(s));
  endLine();
  put("unanswered connection attempt: ");
  putInt(_fopentcpstream(S("127.0.0.1"), peerPort("KR_PEER_PORT2"), 0));
  endLine();
  _fclosetcpstream(s);
  return 0;
}
