/* Test declarations of the font, text and console commands (link names; see kr.h). */
int _floadfont(Str fontname, int height, int bold, int italic, int underline);
void _fsetfont(int font);
void _ffreefont(int font);
int _ffontwidth(void);
int _ffontheight(void);
int _fstringwidth(Str s);
int _fstringheight(Str s);
void _ftext(int x, int y, Str text, int centre_x, int centre_y);
void _fwrite(Str s);
void _fprint(Str s);
Str _finput(Str prompt);
void _flocate(int x, int y);
void _fshowpointer(void);
void _fhidepointer(void);
