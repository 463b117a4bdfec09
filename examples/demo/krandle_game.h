/* The run-time commands the demo calls, by link name (commands are _f + lower-case name, helper
 * routines have a doubled underscore). Every routine is cdecl with 32-bit arguments; a string is a
 * StringObject pointer, consumed when passed and owned by the caller when returned. */
#ifndef KRANDLE_GAME_H
#define KRANDLE_GAME_H

typedef struct StringObject* Str;

Str __krStrConst(const char* text);
Str __krStrFromInt(int value);
Str __krStrConcat(Str a, Str b);
int __krStrCompare(Str a, Str b);
int __krStrToInt(Str s);
void __krStrRelease(Str s);

void _fend(void);
Str _fcommandline(void);
int _fcreatetimer(int hertz);
int _fwaittimer(int timer);
void _fapptitle(Str title, Str close_prompt);
void _fdebuglog(Str text);
void _fruntimeerror(Str message);

int _frand(int from, int to);
void _fseedrnd(int seed);
int _fmillisecs(void);
Str _fleft(Str s, int n);
Str _fmid(Str s, int start, int n);
int _finstr(Str s, Str find, int from);
int _flen(Str s);

void _fgraphics(int width, int height, int depth, int mode);
int _fbackbuffer(void);
void _fsetbuffer(int buffer);
void _fflip(int vwait);
void _fcls(void);
void _fclscolor(int r, int g, int b);
void _fcolor(int r, int g, int b);
void _frect(int x, int y, int w, int h, int solid);
void _foval(int x, int y, int w, int h, int solid);
void _fplot(int x, int y);
int _fsavebuffer(int buffer, Str file);

int _floadimage(Str file);
void _fdrawimage(int image, int x, int y, int frame);
void _fmidhandle(int image);
int _fimagescollide(int i1, int x1, int y1, int f1, int i2, int x2, int y2, int f2);

void _ftext(int x, int y, Str text, int centre_x, int centre_y);

int _floadsound(Str filename);
int _fplaysound(int sound);
int _fplaymusic(Str midifile);
void _fchannelvolume(int channel, float volume);

int _fkeydown(int key);
int _fkeyhit(int key);
int _fmousex(void);
int _fmousey(void);
int _fmousedown(int button);

#define S(text) __krStrConst(text)

#endif
