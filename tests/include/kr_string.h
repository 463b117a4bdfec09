/* Test declarations of the string commands (link names; see kr.h). */
Str _fstring(Str s, int repeat);
Str _fleft(Str s, int count);
Str _fright(Str s, int count);
Str _freplace(Str s, Str from, Str to);
int _finstr(Str s, Str find, int from);
Str _fmid(Str s, int start, int count);
Str _fupper(Str s);
Str _flower(Str s);
Str _ftrim(Str s);
Str _flset(Str s, int size);
Str _frset(Str s, int size);
Str _fchr(int ascii);
int _fasc(Str s);
int _flen(Str s);
Str _fhex(int value);
Str _fbin(int value);
Str _fcurrentdate(void);
Str _fcurrenttime(void);
