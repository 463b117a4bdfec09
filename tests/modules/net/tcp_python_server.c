/* A client against a Python server: typed values from a peer that is not Krandle, the answer checked
 * there, then a lying length prefix and a half-close. A stream closed by its peer is inert: the write
 * after it sends nothing, which the peer checks. */
#include "line.h"

//@ peer tcp_server
//> connected to 127.0.0.1, right port 1
//> 1234 65535 255 1.500000 [hello] [ab]
//> 16 MiB length [xyz] eof 1
//> after the half-close: 0 [] eof 1
int main(void) {
  int port = peerPort("KR_PEER_PORT");
  int s = _fopentcpstream(S("localhost"), port, 0);
  put("connected to ");
  putStr(_fdottedip(_ftcpstreamip(s)));
  put(", right port ");
  putInt(_ftcpstreamport(s) == port);
  endLine();
  put("");
  putInt(_freadint(s));
  put(" ");
  putInt(_freadshort(s));
  put(" ");
  putInt(_freadbyte(s));
  put(" ");
  putStr(__krStrFromFloat(_freadfloat(s)));
  put(" ");
  putQuoted(_freadstring(s));
  put(" ");
  putQuoted(_freadline(s));
  endLine();
  _fwriteint(s, 42);
  _fwritestring(s, S("from krandle"));
  _fwriteline(s, S("line"));
  put("16 MiB length ");
  putQuoted(_freadstring(s));
  put(" eof ");
  putInt(_feof(s));
  endLine();
  _fwriteint(s, 7);
  put("after the half-close: ");
  putInt(_freadint(s));
  put(" ");
  putQuoted(_freadstring(s));
  put(" eof ");
  putInt(_feof(s));
  endLine();
  _fclosetcpstream(s);
  return 0;
}
