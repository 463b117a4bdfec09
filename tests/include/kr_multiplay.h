/* Test declarations of the multiplay commands (link names; see kr.h). */
#ifndef KR_MULTIPLAY_H
#define KR_MULTIPLAY_H

int _fstartnetgame(void);
int _fhostnetgame(Str game_name);
int _fjoinnetgame(Str game_name, Str ip_address);
void _fstopnetgame(void);
int _fcreatenetplayer(Str name);
void _fdeletenetplayer(int player);
Str _fnetplayername(int player);
int _fnetplayerlocal(int player);
int _fsendnetmsg(int type, Str msg, int from_player, int to_player, int reliable);
int _frecvnetmsg(void);
int _fnetmsgtype(void);
int _fnetmsgfrom(void);
int _fnetmsgto(void);
Str _fnetmsgdata(void);

#endif
