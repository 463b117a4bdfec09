/* One program as TCP server and client over loopback: typed values both ways, the addresses each end
 * reports, lying length prefixes, CopyStream, a graceful close seen through Eof, the read time-out,
 * and a server that takes its accepted streams with it. */
#include "line.h"

//> accept with nobody waiting: 0
//> client sees 127.0.0.1 right port 1; server sees 127.0.0.1
//> 65535 255 -5 [über] [ab] 0.250000
//> back: 123456 [ok]
//> negative length [] then 31
//> 16 MiB length [xyz] avail 0
//> copied 5000 bytes, last 192
//> timed out: 0 eof -1 again 0
//> by name: 1
//> peer closed: 9 eof 1 read 0 eof 1
//> server closed with its stream: 1
int main(void) {
  int port;
  int server = serverFrom(42000 + (_fmillisecs() & 1023) * 8, &port);
  put("accept with nobody waiting: ");
  putInt(_faccepttcpstream(server));
  endLine();

  _ftcptimeouts(10000, 5000);
  int client = _fopentcpstream(S("127.0.0.1"), port, 0);
  int conn = _faccepttcpstream(server);
  put("client sees ");
  putStr(_fdottedip(_ftcpstreamip(client)));
  put(" right port ");
  putInt(_ftcpstreamport(client) == port);
  put("; server sees ");
  putStr(_fdottedip(_ftcpstreamip(conn)));
  endLine();

  _fwriteshort(client, 70000 - 4465); /* 65535 */
  _fwritebyte(client, -1);
  _fwriteint(client, -5);
  _fwritestring(client, S("\xc3\xbc"
                          "ber"));
  _fwriteline(client, S("a\rb"));
  _fwritefloat(client, 0.25f);
  put("");
  putInt(_freadshort(conn));
  put(" ");
  putInt(_freadbyte(conn));
  put(" ");
  putInt(_freadint(conn));
  put(" ");
  putQuoted(_freadstring(conn));
  put(" ");
  putQuoted(_freadline(conn));
  put(" ");
  putStr(__krStrFromFloat(_freadfloat(conn)));
  endLine();

  _fwriteint(conn, 123456);
  _fwritestring(conn, S("ok"));
  put("back: ");
  putInt(_freadint(client));
  put(" ");
  putQuoted(_freadstring(client));
  endLine();

  _fwriteint(conn, -9);
  _fwriteint(conn, 31);
  put("negative length ");
  putQuoted(_freadstring(client));
  put(" then ");
  putInt(_freadint(client));
  endLine();

  /* A length prefix just within what one ReadString may take (16 MiB) with three bytes behind it:
   * the read waits for the rest until the time-out and keeps what came. */
  _ftcptimeouts(500, 5000);
  _fwriteint(conn, 0x1000000);
  _fwritebyte(conn, 'x');
  _fwritebyte(conn, 'y');
  _fwritebyte(conn, 'z');
  put("16 MiB length ");
  putQuoted(_freadstring(client));
  put(" avail ");
  putInt(_freadavail(client));
  endLine();
  _fclosetcpstream(client);
  _fclosetcpstream(conn);

  _ftcptimeouts(10000, 5000);
  client = _fopentcpstream(S("127.0.0.1"), port, 0);
  conn = _faccepttcpstream(server);
  int bank = _fcreatebank(5000);
  for (int i = 0; i < 5000; ++i) _fpokebyte(bank, i, i % 253);
  int f = _fwritefile(S("copy.bin"));
  _fwritebytes(bank, f, 0, 5000);
  _fclosefile(f);
  f = _freadfile(S("copy.bin"));
  _fcopystream(f, client, 1024); /* file to socket: stops at the short last read */
  _fclosefile(f);
  /* An existing file opened for update does not report its end before the copy has filled it. */
  f = _fwritefile(S("back.bin"));
  for (int i = 0; i < 5000; ++i) _fwritebyte(f, 0);
  _fclosefile(f);
  _ftcptimeouts(500, 5000);
  f = _fopenfile(S("back.bin"));
  _fcopystream(conn, f, 16384); /* socket to file: the first short read (a time-out) ends it */
  _fclosefile(f);
  f = _freadfile(S("back.bin"));
  int copied = _freadbytes(bank, f, 0, 5000);
  _fclosefile(f);
  put("copied ");
  putInt(copied);
  put(" bytes, last ");
  putInt(_fpeekbyte(bank, 4999));
  endLine();

  _ftcptimeouts(300, 5000);
  int client2 = _fopentcpstream(S("127.0.0.1"), port, 0);
  int conn2 = _faccepttcpstream(server);
  put("timed out: ");
  putInt(_freadint(client2));
  put(" eof ");
  putInt(_feof(client2));
  _fwriteint(conn2, 5); /* too late: the failed stream stays failed */
  put(" again ");
  putInt(_freadint(client2));
  endLine();

  _ftcptimeouts(10000, 5000);
  int named = _fopentcpstream(S("localhost"), port, 0);
  int conn3 = _faccepttcpstream(server);
  _fwriteint(named, 1);
  put("by name: ");
  putInt(_freadint(conn3));
  endLine();

  _fwriteint(named, 9);
  _fclosetcpstream(named);
  put("peer closed: ");
  putInt(_freadint(conn3));
  put(" eof ");
  putInt(_feof(conn3));
  put(" read ");
  putInt(_freadint(conn3));
  put(" eof ");
  putInt(_feof(conn3));
  endLine();

  /* Closing the server closes conn, conn2 and the stream it accepts now; that client sees its peer go. */
  int last = _fopentcpstream(S("127.0.0.1"), port, 0);
  _faccepttcpstream(server);
  _fclosetcpserver(server);
  put("server closed with its stream: ");
  putInt(_freadint(last) == 0 && _feof(last) == 1);
  endLine();
  _fclosetcpstream(client2);
  /* client and last stay open: the end of the run closes them. */
  return 0;
}
