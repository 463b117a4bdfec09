/* Transfers larger than the file buffer, in odd chunk sizes on both sides, so that every path of the
 * buffered file stream (within the buffer, across its end, straight past it) is crossed; then writes
 * in the middle of a file opened for update, right after reads that filled the buffer. */
#include "line.h"

//> written 100000 bytes in 6 chunks
//> read 100000 bytes in 7 chunks, first difference -1
//> update: difference -1, size 100000
#define N 100000

static int pattern(int i) { return (i * 7 + i / 256) & 255; }

static int firstDifference(int a, int b, int n) {
  int i;
  for (i = 0; i < n; i++)
    if (_fpeekbyte(a, i) != _fpeekbyte(b, i)) return i;
  return -1;
}

/* Moves the bank through the stream in chunks of the given sizes, one after another; the total moved. */
static int inChunks(int (*transfer)(int, int, int, int), int bank, int f, const int* sizes, int n) {
  int i, at = 0, total = 0;
  for (i = 0; i < n; i++) {
    total += transfer(bank, f, at, sizes[i]);
    at += sizes[i];
  }
  return total;
}

int main(void) {
  int src = _fcreatebank(N), dst = _fcreatebank(N), i;
  for (i = 0; i < N; i++) _fpokebyte(src, i, pattern(i));

  static const int writes[] = {1, 3, 40000, 50000, 9000, 996};
  int f = _fwritefile(S("big.bin"));
  int total = inChunks(_fwritebytes, src, f, writes, 6);
  _fclosefile(f);
  put("written ");
  putInt(total);
  put(" bytes in 6 chunks");
  endLine();

  static const int reads[] = {5, 32768, 1, 60000, 7000, 226, 1000};
  f = _freadfile(S("big.bin"));
  total = inChunks(_freadbytes, dst, f, reads, 7);
  _fclosefile(f);
  put("read ");
  putInt(total);
  put(" bytes in 7 chunks, first difference ");
  putInt(firstDifference(src, dst, N));
  endLine();

  /* Overwrite a run in the middle after reads that filled the buffer, and another after a seek; the
   * bank gets the same changes. */
  f = _fopenfile(S("big.bin"));
  _freadbytes(dst, f, 0, 40000);
  for (i = 0; i < 5000; i++) _fpokebyte(src, 40000 + i, 1);
  _fwritebytes(src, f, 40000, 5000);
  _freadbytes(dst, f, 45000, 10);
  _fwritebyte(f, 9);
  _fpokebyte(src, 45010, 9);
  _fseekfile(f, 99990);
  _fwriteint(f, -1);
  for (i = 99990; i < 99994; i++) _fpokebyte(src, i, 255);
  _fclosefile(f);

  f = _freadfile(S("big.bin"));
  _freadbytes(dst, f, 0, N);
  _fclosefile(f);
  put("update: difference ");
  putInt(firstDifference(src, dst, N));
  put(", size ");
  putInt(_ffilesize(S("big.bin")));
  endLine();
  return 0;
}
