// Three programs in one session on loopback, run by tests/drivers/multiplay_three.py: A hosts, B and C
// join in that order. The driver starts each role once the previous one is ready, kills C with
// SIGKILL when C says so, and checks every program's lines. The roles sync through messages only.
//@ driver multiplay_three.py
//@ timeout 240
#include "kr.h"
#include "kr_multiplay.h"
#include "kr_string.h"

static Str game;
#define GAME() __krStrLoad(&game)
#define COUNT 10000

static void logKV(const char* key, int v) { _fdebuglog(__krStrConcat(S(key), __krStrFromInt(v))); }

// The next message, waiting for it up to 20 s; logs "type from-name data".
static int next(void) {
  int start = _fmillisecs();
  while (!_frecvnetmsg()) {
    if (_fmillisecs() - start > 20000) {
      say("timeout");
      return 0;
    }
    _fdelay(2);
  }
  return _fnetmsgtype();
}

static void show(void) {
  Str line = __krStrConcat(__krStrFromInt(_fnetmsgtype()), S(" "));
  line = __krStrConcat(line, _fnetplayername(_fnetmsgfrom()));
  line = __krStrConcat(line, S(" "));
  line = __krStrConcat(line, _fnetplayername(_fnetmsgto()));
  line = __krStrConcat(line, S(" "));
  line = __krStrConcat(line, _fnetmsgdata());
  _fdebuglog(line);
}

static int expectShow(void) {
  int t = next();
  show();
  return t;
}

// Receives the COUNT numbered guaranteed messages and says whether they came in order, once each.
static void receiveCounted(void) {
  int expected = 0, bad = 0;
  while (expected < COUNT) {
    if (next() != 9) {
      bad = 1;
      break;
    }
    if (__krStrToInt(_fnetmsgdata()) != expected) bad = 1;
    ++expected;
  }
  say(bad ? "counted out of order" : "counted in order");
}

static void roleA(void) {
  logKV("host ", _fhostnetgame(GAME()));
  int alice = _fcreatenetplayer(S("alice"));
  logKV("local ", _fnetplayerlocal(alice));
  say("ready");
  expectShow();  // 100 bob
  expectShow();  // 100 carol
  expectShow();  // 100 carol2
  _fsendnetmsg(5, S("hello all"), alice, 0, 1);
  expectShow();  // 6 from carol to all
  expectShow();  // -56 (sent as 200)
  expectShow();  // 8 marker after a type 0
  receiveCounted();
  _fsendnetmsg(10, S("got them"), alice, 0, 1);
  expectShow();  // 3 from bob to alice
  _fsendnetmsg(4, S("back"), alice, _fnetmsgfrom(), 1);
  expectShow();  // 101 bob
  say("leaving");
  _fstopnetgame();
  _fstopnetgame();
  say("stopped");
}

static void roleB(void) {
  logKV("join ", _fjoinnetgame(GAME(), S("127.0.0.1")));
  expectShow();  // 100 alice
  int bob = _fcreatenetplayer(S("bob"));
  say("ready");
  expectShow();  // 100 carol
  expectShow();  // 100 carol2
  expectShow();  // 5 hello all
  expectShow();  // 6 from carol
  expectShow();  // -56
  expectShow();  // 8 marker
  expectShow();  // 10 got them
  int alice = 0;
  // Alice's id from her name, through the player names.
  for (int id = 0x10001; id < 0x10005; ++id)
    if (_fnetplayerlocal(id) == 0 && __krStrCompare(_fnetplayername(id), S("alice")) == 0) alice = id;
  _fsendnetmsg(3, S("direct"), bob, alice, 1);
  expectShow();  // 4 back
  _fdeletenetplayer(bob);
  expectShow();  // 101 alice (the host left)
  expectShow();  // 102
  expectShow();  // 101 carol (killed)
  expectShow();  // 101 carol2
  // B is the host by now: it is still the session, so losing its last peer is no loss (no 200).
  logKV("after the last peer ", _frecvnetmsg());
  _fstopnetgame();
  say("done");
}

static void roleC(void) {
  logKV("wrong case ", _fjoinnetgame(_fupper(GAME()), S("127.0.0.1")));
  logKV("join ", _fjoinnetgame(GAME(), S("localhost")));
  expectShow();  // 100 alice
  expectShow();  // 100 bob
  int carol = _fcreatenetplayer(S("carol"));
  int carol2 = _fcreatenetplayer(S("carol2"));
  logKV("first local ", _fnetplayerlocal(carol) + _fnetplayerlocal(carol2));
  say("ready");
  expectShow();  // 5 hello all
  _fsendnetmsg(6, S("from carol"), carol, 0, 1);
  _fsendnetmsg(200, S("wrapped"), carol, 0, 1);
  _fsendnetmsg(0, S("never"), carol, 0, 1);
  _fsendnetmsg(8, S("marker"), carol, 0, 1);
  // carol2 gets nothing that carol sent to all: the next message here is bob leaving.
  int alice = 0;
  for (int id = 0x10001; id < 0x10005; ++id)
    if (_fnetplayerlocal(id) == 0 && __krStrCompare(_fnetplayername(id), S("alice")) == 0) alice = id;
  for (int i = 0; i < COUNT; ++i) _fsendnetmsg(9, __krStrFromInt(i), carol, alice, 1);
  expectShow();  // 10 got them
  expectShow();  // 101 bob
  expectShow();  // 101 alice
  say("kill me");
  for (;;) _fdelay(100);
}

int main(void) {
  Str cmd = _fcommandline();
  __krStrStore(&game, _fmid(__krStrLoad(&cmd), 3, -1));
  Str role = _fleft(cmd, 1);
  if (__krStrCompare(__krStrLoad(&role), S("A")) == 0) roleA();
  if (__krStrCompare(__krStrLoad(&role), S("B")) == 0) roleB();
  if (__krStrCompare(__krStrLoad(&role), S("C")) == 0) roleC();
  return 0;
}
