/* Banks outside debug mode: little-endian values, zeroed growth, overlap-safe copies, transfers to
 * and from a file, and accesses outside the bank (negative sizes, offsets and counts) that are refused
 * without touching memory. */
#include "line.h"

//> short 4464 bytes 112 17, 0xFFFF -> 65535
//> int bytes 120 86 52 18 -> 305419896, float 2.500000
//> resize 4 then 8: int at 4 is 0, size 8
//> grow 10 -> 16 -> 17: 0 0 0 0 0 0 0 | 9
//> copy right: 1 1 2 3 4
//> copy left: 2 3 4 5 5
//> copy across: 9 1 2 3 9
//> negative: create 0, resize 0
//> refused: peek -1 0, peek end 0, bytes 7 7 7 7 7 7 7 7
//> file: wrote 8, read back 8, 3 at the end, refused 0 0
//> bytes 8 7 6 5 4 3 2 1 | 3 2 1 1
static void showBytes(int b, int from, int n) {
  int i;
  for (i = 0; i < n; i++) {
    if (i) put(" ");
    putInt(_fpeekbyte(b, from + i));
  }
}

int main(void) {
  int b = _fcreatebank(16), i;
  _fpokeshort(b, 0, 70000);
  put("short ");
  putInt(_fpeekshort(b, 0));
  put(" bytes ");
  showBytes(b, 0, 2);
  _fpokeshort(b, 2, -1);
  put(", 0xFFFF -> ");
  putInt(_fpeekshort(b, 2));
  endLine();

  _fpokeint(b, 4, 0x12345678);
  _fpokefloat(b, 8, 2.5f);
  put("int bytes ");
  showBytes(b, 4, 4);
  put(" -> ");
  putInt(_fpeekint(b, 4));
  put(", float ");
  putStr(__krStrFromFloat(_fpeekfloat(b, 8)));
  endLine();

  _fresizebank(b, 4);
  _fresizebank(b, 8);
  put("resize 4 then 8: int at 4 is ");
  putInt(_fpeekint(b, 4));
  put(", size ");
  putInt(_fbanksize(b));
  endLine();
  _ffreebank(b);

  /* The slack of the block and a moved block both come back zeroed. */
  b = _fcreatebank(10);
  for (i = 0; i < 10; i++) _fpokebyte(b, i, 9);
  _fresizebank(b, 3);
  _fresizebank(b, 16);
  put("grow 10 -> 16 -> 17: ");
  showBytes(b, 3, 7);
  _fpokebyte(b, 15, 9);
  _fresizebank(b, 17);
  put(" | ");
  putInt(_fpeekbyte(b, 15) + _fpeekbyte(b, 16));
  endLine();
  _ffreebank(b);

  int c = _fcreatebank(5);
  static const char* labels[] = {"copy right: ", "copy left: ", "copy across: "};
  for (i = 0; i < 3; i++) {
    int j;
    for (j = 0; j < 5; j++) _fpokebyte(c, j, j + 1);
    if (i == 0) _fcopybank(c, 0, c, 1, 4);
    if (i == 1) _fcopybank(c, 1, c, 0, 4);
    if (i == 2) {
      int d = _fcreatebank(5);
      for (j = 0; j < 5; j++) _fpokebyte(d, j, 9);
      _fcopybank(c, 0, d, 1, 3);
      for (j = 0; j < 5; j++) _fpokebyte(c, j, _fpeekbyte(d, j));
      _ffreebank(d);
    }
    put(labels[i]);
    showBytes(c, 0, 5);
    endLine();
  }
  _ffreebank(c);
  _ffreebank(c); /* freeing twice is ignored */

  int n = _fcreatebank(-5);
  put("negative: create ");
  putInt(_fbanksize(n));
  _fresizebank(n, 4);
  _fresizebank(n, -1);
  put(", resize ");
  putInt(_fbanksize(n));
  endLine();
  _ffreebank(n);

  b = _fcreatebank(8);
  for (i = 0; i < 8; i++) _fpokebyte(b, i, 7);
  _fpokeint(b, -2, -1);
  _fpokeint(b, 5, -1);
  _fpokeshort(b, 0x7FFFFFFF, -1);
  _fcopybank(b, 0, b, 4, 5);
  _fcopybank(b, 0, b, 4, -3);
  _fcopybank(b, -4, b, 0, 4);
  put("refused: peek -1 ");
  putInt(_fpeekbyte(b, -1));
  put(", peek end ");
  putInt(_fpeekint(b, 5));
  put(", bytes ");
  showBytes(b, 0, 8);
  endLine();

  for (i = 0; i < 8; i++) _fpokebyte(b, i, 8 - i);
  int f = _fwritefile(S("bank.bin"));
  put("file: wrote ");
  putInt(_fwritebytes(b, f, 0, 8));
  _fclosefile(f);
  int r = _fcreatebank(8);
  f = _freadfile(S("bank.bin"));
  put(", read back ");
  putInt(_freadbytes(r, f, 0, 8));
  _fseekfile(f, 5);
  put(", ");
  putInt(_freadbytes(r, f, 4, 4));
  put(" at the end, refused ");
  putInt(_freadbytes(r, f, 6, 4));
  put(" ");
  putInt(_fwritebytes(r, f, -1, 2));
  endLine();
  _fclosefile(f);
  put("bytes ");
  showBytes(b, 0, 8);
  put(" | ");
  showBytes(r, 4, 4);
  endLine();
  return 0;
}
