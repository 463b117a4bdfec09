/* The three ways of opening a file: what each does to a missing or existing file, Eof and ReadAvail
 * right after opening and at the end, positions, seeking past the end, and switching between reading
 * and writing on one stream. */
#include "line.h"

//> missing: read 0 open 0 exists 0, endless device 0
//> write: eof 1 avail 0 pos 0
//> rewritten size 0
//> read: avail 0 eof 0 avail 7 pos 0
//> after 7 bytes: eof 1 pos 7
//> open: avail 0 eof 0 byte 49
//> after writing X: 1X345
//> seek 10 -> 10, seek -1 -> -1, pos 10
//> size 11, gap byte 0
//> at the end: eof 1 byte 0
//> file 1X345......!
static void showFile(const char* name, int n) {
  int f = _freadfile(S(name)), i;
  put("file ");
  for (i = 0; i < n; i++) {
    int b = _freadbyte(f);
    char c[2] = {(char)(b >= 32 && b < 127 ? b : '.'), 0};
    put(c);
  }
  endLine();
  _fclosefile(f);
}

int main(void) {
  _fdeletefile(S("missing.bin"));
  put("missing: read ");
  putInt(_freadfile(S("missing.bin")));
  put(" open ");
  putInt(_fopenfile(S("missing.bin")));
  put(" exists ");
  putInt(_ffiletype(S("missing.bin")));
  put(", endless device ");
  putInt(_freadfile(S("/dev/zero")));
  endLine();

  int f = _fwritefile(S("seven.txt"));
  put("write: eof ");
  putInt(_feof(f));
  put(" avail ");
  putInt(_freadavail(f));
  put(" pos ");
  putInt(_ffilepos(f));
  endLine();
  _fwriteline(f, S("12345"));
  _fclosefile(f);

  f = _fwritefile(S("again.txt"));
  _fwriteint(f, 1);
  _fclosefile(f);
  _fclosefile(_fwritefile(S("again.txt")));
  put("rewritten size ");
  putInt(_ffilesize(S("again.txt")));
  endLine();

  /* ReadAvail counts only what the file buffer holds: nothing until Eof has looked ahead. */
  f = _freadfile(S("seven.txt"));
  put("read: avail ");
  putInt(_freadavail(f));
  put(" eof ");
  putInt(_feof(f));
  put(" avail ");
  putInt(_freadavail(f));
  put(" pos ");
  putInt(_ffilepos(f));
  endLine();
  int i;
  for (i = 0; i < 7; i++) _freadbyte(f);
  put("after 7 bytes: eof ");
  putInt(_feof(f));
  put(" pos ");
  putInt(_ffilepos(f));
  endLine();
  _fclosefile(f);

  f = _fopenfile(S("seven.txt"));
  put("open: avail ");
  putInt(_freadavail(f));
  put(" eof ");
  putInt(_feof(f));
  put(" byte ");
  putInt(_freadbyte(f));
  endLine();
  _fwritebyte(f, 'X'); /* lands at position 1, right after the byte that was read */
  _fseekfile(f, 0);
  put("after writing X: ");
  for (i = 0; i < 5; i++) {
    char c[2] = {(char)_freadbyte(f), 0};
    put(c);
  }
  endLine();
  put("seek 10 -> ");
  putInt(_fseekfile(f, 10));
  put(", seek -1 -> ");
  putInt(_fseekfile(f, -1));
  put(", pos ");
  putInt(_ffilepos(f));
  endLine();
  _fwritebyte(f, '.');
  _fclosefile(f);

  f = _freadfile(S("seven.txt"));
  put("size ");
  putInt(_ffilesize(S("seven.txt")));
  _fseekfile(f, 8);
  put(", gap byte ");
  putInt(_freadbyte(f));
  endLine();
  _fclosefile(f);

  f = _fopenfile(S("seven.txt"));
  _fseekfile(f, 11);
  put("at the end: eof ");
  putInt(_feof(f));
  put(" byte ");
  putInt(_freadbyte(f));
  endLine();
  _fwritebyte(f, '!');
  _fclosefile(f);
  _fclosefile(f); /* a second close is ignored outside debug mode */
  showFile("seven.txt", 12);
  return 0;
}
