/* Forced null network backends (KRANDLE_NULL_BACKENDS=sockets,sessions): the choice is logged; the null
 * sockets make nothing and find nothing, while the program runs on; the null sessions are the
 * in-process loopback network, where a game still hosts and its players work, and a join finds no
 * session outside this process. */
#include "kr.h"

//> sockets: null backend (forced)
//> sessions: null backend, the in-process loopback network (forced)
//> udp 0 tcp 0 server 0 hosts 0
//> host 2
//> player local 1 name [ann]
//> join 0
//@ env KRANDLE_NULL_BACKENDS=sockets,sessions
int main(void) {
  int udp = _fcreateudpstream(0), tcp = _fopentcpstream(S("127.0.0.1"), 80, 0);
  int server = _fcreatetcpserver(0), hosts = _fcounthostips(S("localhost"));
  Str line = __krStrConcat(S("udp "), __krStrFromInt(udp));
  line = __krStrConcat(__krStrConcat(line, S(" tcp ")), __krStrFromInt(tcp));
  line = __krStrConcat(__krStrConcat(line, S(" server ")), __krStrFromInt(server));
  sayStr(__krStrConcat(__krStrConcat(line, S(" hosts ")), __krStrFromInt(hosts)));

  sayKI("host", _fhostnetgame(S("solo")));
  int ann = _fcreatenetplayer(S("ann"));
  line = __krStrConcat(S("player local "), __krStrFromInt(_fnetplayerlocal(ann)));
  line = __krStrConcat(__krStrConcat(line, S(" name [")), _fnetplayername(ann));
  sayStr(__krStrConcat(line, S("]")));
  _fstopnetgame();
  sayKI("join", _fjoinnetgame(S("solo"), S("127.0.0.1")));
  return 0;
}
