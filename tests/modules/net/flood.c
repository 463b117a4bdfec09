/* The soak: a Python peer sends 100 000 datagrams and makes 1 000 connection attempts while the
 * program keeps receiving and accepting; afterwards the program still answers a datagram, and once
 * everything is closed it holds exactly the descriptors it held at the start. */
#include "line.h"

//@ peer flood
//@ timeout 150
//> flood over: 1 datagrams received 1 connections accepted and closed 1
//> descriptors back to the start 1
static int countDescriptors(void) {
  int n = 0;
  int dir = _freaddir(S("/proc/self/fd"));
  while (__krStrCompare(_fnextfile(dir), S("")) != 0) ++n;
  _fclosedir(dir);
  return n;
}

int main(void) {
  int start = countDescriptors();
  int u = _fcreateudpstream(0);
  int port;
  int server = serverFrom(45000 + (_fmillisecs() & 1023) * 8, &port);
  _ftcptimeouts(10000, 0);
  int ctl = _fopentcpstream(S("127.0.0.1"), peerPort("KR_PEER_PORT"), 0);
  _fwriteint(ctl, _fudpstreamport(u));
  _fwriteint(ctl, port);

  int received = 0, accepted = 0;
  int began = _fmillisecs();
  _fudptimeouts(20); /* waits a little when nothing came, so the loop does not spin */
  while (_freadavail(ctl) < 4 && _fmillisecs() - began < 100000) {
    int c;
    while ((c = _faccepttcpstream(server)) != 0) {
      ++accepted;
      _fclosetcpstream(c);
    }
    for (int i = 0; i < 1000 && _frecvudpmsg(u); ++i) ++received;
  }
  int sent = _freadint(ctl);
  while (_frecvudpmsg(u)) ++received;
  put("flood over: ");
  putInt(sent > 0);
  put(" datagrams received ");
  putInt(received > 0 && received <= sent);
  put(" connections accepted and closed ");
  putInt(accepted > 0 && accepted <= 1000);
  endLine();

  _fwritebyte(u, 'a');
  _fwritebyte(u, 'l');
  _fwritebyte(u, 'i');
  _fwritebyte(u, 'v');
  _fwritebyte(u, 'e');
  _fsendudpmsg(u, LOOPBACK, peerPort("KR_PEER_PORT2"));
  _fcloseudpstream(u);
  _fclosetcpserver(server);
  _fclosetcpstream(ctl);
  put("descriptors back to the start ");
  putInt(countDescriptors() == start);
  endLine();
  return 0;
}
