/* UDP with a Python peer: a datagram of typed values out, the largest IPv4 datagram and a short one
 * back, each whole, and a farewell from a second stream. */
#include "line.h"

//@ peer udp_echo
//> from the peer: 1 avail 65507 first 0 last 246 eof 1
//> then: [pong] eof 1
int main(void) {
  int port = peerPort("KR_PEER_PORT");
  int u = _fcreateudpstream(0);
  _fudptimeouts(10000);
  _fwriteint(u, 99);
  _fwritestring(u, S("ping"));
  _fsendudpmsg(u, LOOPBACK, port);
  int bank = _fcreatebank(65507);
  put("from the peer: ");
  putInt(_frecvudpmsg(u) == LOOPBACK && _fudpmsgport(u) == port);
  put(" avail ");
  putInt(_freadavail(u));
  _freadbytes(bank, u, 0, 65507);
  put(" first ");
  putInt(_fpeekbyte(bank, 0));
  put(" last ");
  putInt(_fpeekbyte(bank, 65506));
  put(" eof ");
  putInt(_feof(u));
  endLine();
  _frecvudpmsg(u);
  put("then: ");
  putQuoted(_freadstring(u));
  put(" eof ");
  putInt(_feof(u));
  endLine();
  int other = _fcreateudpstream(0);
  _fwritebyte(other, 'b');
  _fwritebyte(other, 'y');
  _fwritebyte(other, 'e');
  _fsendudpmsg(other, LOOPBACK, port);
  return 0; /* both streams are closed by the end of the run */
}
