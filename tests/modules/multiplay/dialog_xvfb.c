// StartNetGame's dialog in a real window: tests/drivers/multiplay_dialog_window.py picks the TCP/IP
// connection from the combo box with the mouse, types a game name, takes a screenshot and clicks
// "Create new game". The program then has a started game of that name, as host.
//@ xvfb
//@ driver multiplay_dialog_window.py
//@ timeout 240
#include "kr.h"
#include "kr_multiplay.h"

int main(void) {
  int result = _fstartnetgame();
  sayInt(result);
  int me = _fcreatenetplayer(S("me"));
  sayInt(_fnetplayerlocal(me));
  _fstopnetgame();
  return 0;
}
