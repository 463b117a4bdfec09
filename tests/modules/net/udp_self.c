/* Two UDP streams of one program talking over loopback: what a stream holds before its first
 * datagram, typed values through one datagram, the empty datagram, sending to one's own port, the
 * largest datagram whole, and a datagram too large for IPv4 failing the stream. */
#include "line.h"

//> 127.0.0.1 255.255.255.255 0.0.0.0 10.0.255.1
//> localhost: 1 127.0.0.1
//> fresh: eof 1 avail 0 ip 0 own address 1 recv 0
//> from 127.0.0.1 right port 1: 7 [seven] 2.500000 eof 1
//> second send: from 127.0.0.1 avail 0 eof 1
//> nothing waiting: 0, previous datagram still there 1
//> own port: 1 -> 77
//> 65507 bytes: 65507 first 0 last 246 eof 1
//> too large: eof -1, nothing sent 1
int main(void) {
  put("");
  static const int ips[] = {LOOPBACK, -1, 0, 0x0A00FF01};
  for (int i = 0; i < 4; ++i) {
    putStr(_fdottedip(ips[i]));
    if (i < 3) put(" ");
  }
  endLine();
  put("localhost: ");
  putInt(_fcounthostips(S("localhost")) >= 1);
  put(" ");
  putStr(_fdottedip(_fhostip(1)));
  endLine();

  int a = _fcreateudpstream(0), b = _fcreateudpstream(0);
  int portA = _fudpstreamport(a), portB = _fudpstreamport(b);
  put("fresh: eof ");
  putInt(_feof(b));
  put(" avail ");
  putInt(_freadavail(b));
  put(" ip ");
  putInt(_fudpstreamip(b));
  put(" own address ");
  putInt(_fudpmsgip(b) == 0 && _fudpmsgport(b) == portB && portB != 0);
  put(" recv ");
  putInt(_frecvudpmsg(b));
  endLine();

  _fudptimeouts(5000);
  _fwriteint(a, 7);
  _fwritestring(a, S("seven"));
  _fwritefloat(a, 2.5f);
  _fsendudpmsg(a, LOOPBACK, portB);
  put("from ");
  putStr(_fdottedip(_frecvudpmsg(b)));
  put(" right port ");
  putInt(_fudpmsgport(b) == portA);
  put(": ");
  putInt(_freadint(b));
  put(" ");
  putQuoted(_freadstring(b));
  put(" ");
  putStr(__krStrFromFloat(_freadfloat(b)));
  put(" eof ");
  putInt(_feof(b));
  endLine();

  _fsendudpmsg(a, LOOPBACK, portB); /* nothing written since: an empty datagram */
  put("second send: from ");
  putStr(_fdottedip(_frecvudpmsg(b)));
  put(" avail ");
  putInt(_freadavail(b));
  put(" eof ");
  putInt(_feof(b));
  endLine();

  _fwritebyte(a, 5);
  _fsendudpmsg(a, LOOPBACK, portB);
  _frecvudpmsg(b);
  _fudptimeouts(0);
  put("nothing waiting: ");
  putInt(_frecvudpmsg(b));
  put(", previous datagram still there ");
  putInt(_freadavail(b));
  endLine();

  _fudptimeouts(5000);
  _fwriteint(a, 77);
  _fsendudpmsg(a, LOOPBACK, 0);
  put("own port: ");
  putInt(_frecvudpmsg(a) == LOOPBACK && _fudpmsgport(a) == portA);
  put(" -> ");
  putInt(_freadint(a));
  endLine();

  int bank = _fcreatebank(65508);
  for (int i = 0; i < 65508; ++i) _fpokebyte(bank, i, i % 251);
  _fwritebytes(bank, a, 0, 65507);
  _fsendudpmsg(a, LOOPBACK, portB);
  _frecvudpmsg(b);
  put("65507 bytes: ");
  putInt(_freadavail(b));
  _fpokebyte(bank, 0, 99);
  _freadbytes(bank, b, 0, 65507);
  put(" first ");
  putInt(_fpeekbyte(bank, 0));
  put(" last ");
  putInt(_fpeekbyte(bank, 65506));
  put(" eof ");
  putInt(_feof(b));
  endLine();

  _fwritebytes(bank, a, 0, 65508);
  _fsendudpmsg(a, LOOPBACK, portB);
  _fudptimeouts(300);
  put("too large: eof ");
  putInt(_feof(a));
  put(", nothing sent ");
  putInt(_frecvudpmsg(b) == 0);
  endLine();
  _fcloseudpstream(a);
  _fcloseudpstream(b);
  return 0;
}
