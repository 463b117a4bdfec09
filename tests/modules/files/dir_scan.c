/* Directory work on a tree the program makes: a scan in name order with "." and "..", the same scan
 * with a trailing separator, the end of a scan, CurrentDir and ChangeDir, file types and sizes (also
 * through a wildcard), CopyFile replacing its target, deleting files and directories. */
#include "line.h"

//> [.] [..] [a.txt] [B.dat] [c.txt] [sub] [] []
//> with trailing backslash: [.] [..] [a.txt] [B.dat] [c.txt] [sub] [] []
//> missing dir 0
//>~ cwd .*/files\.dir_scan/tree/sub/
//> back [.] [..] [a.txt] [B.dat] [c.txt] [sub] [] []
//> types: dir 2 file 1 missing 0
//> sizes: a 3 B 10 sub 0 missing 0 wildcard c* 5 wildcard *.DAT 10
//> copied size 10, byte 66
//> copy onto itself keeps size 10
//> after deletes: a 0, non-empty tree 2, sub 0
static void makeFile(const char* name, const char* text) {
  int f = _fwritefile(S(name));
  while (*text) _fwritebyte(f, *text++);
  _fclosefile(f);
}

static void scan(const char* label, const char* dir) {
  int d = _freaddir(S(dir)), i;
  put(label);
  for (i = 0; i < 8; i++) {
    if (i) put(" ");
    putQuoted(_fnextfile(d));
  }
  endLine();
  _fclosedir(d);
  _fclosedir(d); /* a second close of the same handle is ignored */
}

int main(void) {
  _fcreatedir(S("tree"));
  _fcreatedir(S("tree\\sub"));
  makeFile("tree\\c.txt", "ccccc");
  makeFile("tree\\a.txt", "aaa");
  makeFile("tree\\B.dat", "BBBBBBBBBB");
  scan("", "tree");
  scan("with trailing backslash: ", "tree\\");
  put("missing dir ");
  putInt(_freaddir(S("no-such-dir")));
  endLine();
  _fclosedir(0);

  _fchangedir(S("tree\\sub"));
  put("cwd ");
  putStr(_fcurrentdir());
  endLine();
  _fchangedir(S(".."));
  scan("back ", ".");
  _fchangedir(S(".."));

  put("types: dir ");
  putInt(_ffiletype(S("tree\\sub")));
  put(" file ");
  putInt(_ffiletype(S("tree\\a.txt")));
  put(" missing ");
  putInt(_ffiletype(S("tree\\none")));
  endLine();

  put("sizes: a ");
  putInt(_ffilesize(S("tree\\a.txt")));
  put(" B ");
  putInt(_ffilesize(S("tree\\B.dat")));
  put(" sub ");
  putInt(_ffilesize(S("tree\\sub")));
  put(" missing ");
  putInt(_ffilesize(S("tree\\none")));
  put(" wildcard c* ");
  putInt(_ffilesize(S("tree\\c*")));
  put(" wildcard *.DAT ");
  putInt(_ffilesize(S("tree\\*.DAT")));
  endLine();

  _fcopyfile(S("tree\\B.dat"), S("tree\\a.txt"));
  put("copied size ");
  putInt(_ffilesize(S("tree\\a.txt")));
  int f = _freadfile(S("tree\\a.txt"));
  put(", byte ");
  putInt(_freadbyte(f));
  endLine();
  _fclosefile(f);
  _fcopyfile(S("tree\\a.txt"), S("tree\\A.TXT"));
  put("copy onto itself keeps size ");
  putInt(_ffilesize(S("tree\\a.txt")));
  endLine();

  _fdeletefile(S("tree\\a.txt"));
  _fdeletedir(S("tree"));
  _fdeletedir(S("tree\\sub"));
  put("after deletes: a ");
  putInt(_ffiletype(S("tree\\a.txt")));
  put(", non-empty tree ");
  putInt(_ffiletype(S("tree")));
  put(", sub ");
  putInt(_ffiletype(S("tree\\sub")));
  endLine();
  return 0;
}
