/* Net Dots: two (or more) programs share a field; each steers its own dot with the arrow keys and sees
 * everybody else's. Escape quits.
 *
 *   net-dots                       the start-game dialog: pick TCP/IP, then create or join a game
 *   net-dots host NAME             create the game NAME
 *   net-dots join NAME ADDRESS     join the game NAME at ADDRESS (an IP, a host name, host:port, or "")
 *
 * Positions go out unreliably every frame (a lost one is replaced by the next); the greeting on
 * joining goes out guaranteed. */
#include <krandle/game.h>

#define S(text) __krStrConst(text)

Str __krStrLoad(Str* var);

int _fstartnetgame(void);
int _fhostnetgame(Str game_name);
int _fjoinnetgame(Str game_name, Str ip_address);
void _fstopnetgame(void);
int _fcreatenetplayer(Str name);
Str _fnetplayername(int player);
int _fsendnetmsg(int type, Str msg, int from_player, int to_player, int reliable);
int _frecvnetmsg(void);
int _fnetmsgtype(void);
int _fnetmsgfrom(void);
Str _fnetmsgdata(void);

enum { MSG_POSITION = 1, MSG_HELLO = 2, MAX_DOTS = 16 };
enum { KEY_ESCAPE = 1, KEY_UP = 200, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_DOWN = 208 };

static int dotId[MAX_DOTS], dotX[MAX_DOTS], dotY[MAX_DOTS];

static int slot(int id) {
  for (int i = 0; i < MAX_DOTS; ++i)
    if (dotId[i] == id) return i;
  for (int i = 0; i < MAX_DOTS; ++i)
    if (dotId[i] == 0) {
      dotId[i] = id;
      return i;
    }
  return -1;
}

static void forget(int id) {
  for (int i = 0; i < MAX_DOTS; ++i)
    if (dotId[i] == id) dotId[i] = 0;
}

/* "x,y" as text, and back. Strings passed to the run-time are consumed: __krStrLoad makes the copies. */
static Str position(int x, int y) {
  return __krStrConcat(__krStrConcat(__krStrFromInt(x), S(",")), __krStrFromInt(y));
}

static void readPosition(Str text, int* x, int* y) {
  int comma = _finstr(__krStrLoad(&text), S(","), 1);
  *x = __krStrToInt(_fleft(__krStrLoad(&text), comma - 1));
  *y = __krStrToInt(_fmid(text, comma + 1, -1));
}

static int start(void) {
  Str cmd = _fcommandline();
  if (_flen(__krStrLoad(&cmd)) == 0) return _fstartnetgame();
  /* "host NAME" or "join NAME ADDRESS" */
  int space1 = _finstr(__krStrLoad(&cmd), S(" "), 1);
  if (space1 == 0) return 0;
  Str verb = _fleft(__krStrLoad(&cmd), space1 - 1);
  Str rest = _fmid(cmd, space1 + 1, -1);
  if (__krStrCompare(verb, S("host")) == 0) return _fhostnetgame(rest);
  int space2 = _finstr(__krStrLoad(&rest), S(" "), 1);
  if (space2 == 0) return _fjoinnetgame(rest, S(""));
  Str name = _fleft(__krStrLoad(&rest), space2 - 1);
  Str address = _fmid(rest, space2 + 1, -1);
  return _fjoinnetgame(name, address);
}

int main(void) {
  _fapptitle(S("Net Dots"), S(""));
  _fgraphics(640, 480, 0, 2);
  _fsetbuffer(_fbackbuffer());
  int started = start();
  if (started == 0) {
    _fdebuglog(S("no game started"));
    return 0;
  }
  int me = _fcreatenetplayer(S(started == 2 ? "host" : "guest"));
  int x = 320, y = 240;
  _fsendnetmsg(MSG_HELLO, S("hello"), me, 0, 1);
  while (!_fkeyhit(KEY_ESCAPE)) {
    x += (_fkeydown(KEY_RIGHT) - _fkeydown(KEY_LEFT)) * 3;
    y += (_fkeydown(KEY_DOWN) - _fkeydown(KEY_UP)) * 3;
    _fsendnetmsg(MSG_POSITION, position(x, y), me, 0, 0);
    while (_frecvnetmsg()) {
      int type = _fnetmsgtype(), from = _fnetmsgfrom();
      if (type == MSG_POSITION) {
        int s = slot(from);
        if (s >= 0) readPosition(_fnetmsgdata(), &dotX[s], &dotY[s]);
      } else if (type == 101) {
        forget(from);
      } else if (type == 200) {
        _fdebuglog(S("session lost"));
      }
    }
    _fcls();
    _fcolor(255, 255, 0);
    _foval(x - 8, y - 8, 16, 16, 1);
    _fcolor(0, 200, 255);
    for (int i = 0; i < MAX_DOTS; ++i)
      if (dotId[i]) {
        _foval(dotX[i] - 8, dotY[i] - 8, 16, 16, 1);
        _ftext(dotX[i], dotY[i] - 20, _fnetplayername(dotId[i]), 1, 1);
      }
    _fcolor(255, 255, 255);
    _ftext(4, 4,
           S(started == 2 ? "hosting - arrows move, Escape quits" : "joined - arrows move, Escape quits"), 0,
           0);
    _fflip(1);
  }
  _fstopnetgame();
  return 0;
}
