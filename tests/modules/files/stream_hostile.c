/* Length prefixes that lie: a negative length, one beyond the data, one beyond memory, and a prefix
 * cut short. ReadString allocates only what arrives and never reads past the data; CopyStream ends
 * whatever buffer size it gets outside debug mode. */
#include "line.h"

//> negative [] next 1234
//> beyond memory [xyz] eof 1
//> beyond the data [hello] eof 1
//> prefix cut short [] eof 1
//> copy 0: copy!!
//> copy -7: copy!!
//> copy 2000000: copy!!
//> copy into a write-only stream: 0 bytes
static void writeText(int f, const char* text) {
  while (*text) _fwritebyte(f, *text++);
}

static int reopen(const char* name, int f) {
  _fclosefile(f);
  return _freadfile(S(name));
}

static void readAndShow(const char* label, int f) {
  put(label);
  putQuoted(_freadstring(f));
  put(" eof ");
  putInt(_feof(f));
  endLine();
  _fclosefile(f);
}

int main(void) {
  int f = _fwritefile(S("t.bin"));
  _fwriteint(f, -5);
  _fwriteint(f, 1234);
  f = reopen("t.bin", f);
  put("negative ");
  putQuoted(_freadstring(f));
  put(" next ");
  putInt(_freadint(f));
  endLine();
  _fclosefile(f);

  f = _fwritefile(S("t.bin"));
  _fwriteint(f, 0x7FFFFFFF);
  writeText(f, "xyz");
  readAndShow("beyond memory ", reopen("t.bin", f));

  f = _fwritefile(S("t.bin"));
  _fwriteint(f, 100000);
  writeText(f, "hello");
  readAndShow("beyond the data ", reopen("t.bin", f));

  f = _fwritefile(S("t.bin"));
  _fwriteshort(f, 9);
  readAndShow("prefix cut short ", reopen("t.bin", f));

  /* The destination is an existing file opened for update, so it does not report its end before the
   * copy has filled it; a write-only destination always does, and gets nothing. */
  static const int sizes[] = {0, -7, 2000000};
  int i;
  f = _fwritefile(S("src.bin"));
  writeText(f, "copy!!");
  _fclosefile(f);
  for (i = 0; i < 3; i++) {
    f = _fwritefile(S("dst.bin"));
    writeText(f, "......");
    _fclosefile(f);
    int src = _freadfile(S("src.bin"));
    int dst = _fopenfile(S("dst.bin"));
    _fcopystream(src, dst, sizes[i]);
    _fclosefile(src);
    _fclosefile(dst);
    put("copy ");
    putInt(sizes[i]);
    put(": ");
    dst = _freadfile(S("dst.bin"));
    putStr(_freadline(dst));
    _fclosefile(dst);
    endLine();
  }
  int src = _freadfile(S("src.bin"));
  int dst = _fwritefile(S("dst.bin"));
  _fcopystream(src, dst, 16384);
  _fclosefile(src);
  _fclosefile(dst);
  put("copy into a write-only stream: ");
  putInt(_ffilesize(S("dst.bin")));
  put(" bytes");
  endLine();
  return 0;
}
