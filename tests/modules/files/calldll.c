/* CallDLL against a small i386 library built with the tests: the four-argument contract with both
 * banks, null banks, library search by bare name and by path (backslashes, other case, no extension),
 * misses that give 0 and are tried again, and the cache that keeps a loaded library for the run. */
#include "line.h"

//@ env LD_LIBRARY_PATH=../..
//> sum 256, no in-bank -1, sizes 3005 and -3000
//> reversed 3: 250 2 1 77
//> by path: 256 256 256
//> misses: 0 0 0
//> after the library appears: 256
//> after it is deleted, cached: 3004
static int call(const char* lib, const char* fn, int in, int out) {
  return _fcalldll(S(lib), S(fn), in, out);
}

int main(void) {
  int in = _fcreatebank(4), out = _fcreatebank(5);
  _fpokebyte(in, 0, 1);
  _fpokebyte(in, 1, 2);
  _fpokebyte(in, 2, 3);
  _fpokebyte(in, 3, 250);
  put("sum ");
  putInt(call("libkrcalltest.so", "sum_bytes", in, 0));
  put(", no in-bank ");
  putInt(call("libkrcalltest.so", "sum_bytes", 0, out));
  _fresizebank(in, 3);
  put(", sizes ");
  putInt(call("libkrcalltest.so", "sizes", in, out));
  put(" and ");
  putInt(call("libkrcalltest.so", "sizes", in, 0));
  endLine();
  _fresizebank(in, 4);

  _fresizebank(out, 4);
  _fpokebyte(out, 3, 77);
  _fresizebank(in, 3);
  _fpokebyte(in, 2, 250);
  put("reversed ");
  putInt(call("libkrcalltest.so", "reverse_into", in, out));
  put(": ");
  int i;
  for (i = 0; i < 4; i++) {
    if (i) put(" ");
    putInt(_fpeekbyte(out, i));
  }
  endLine();
  _fresizebank(in, 4);
  _fpokebyte(in, 2, 3);
  _fpokebyte(in, 3, 250);

  _fcopyfile(S("..\\..\\libkrcalltest.so"), S("CallTest.so"));
  put("by path: ");
  putInt(call(".\\calltest.so", "sum_bytes", in, 0));
  put(" ");
  putInt(call("./CALLTEST", "sum_bytes", in, 0));
  put(" ");
  putInt(call("libkrcalltest", "sum_bytes", in, 0));
  endLine();

  put("misses: ");
  putInt(call("./late.so", "sum_bytes", in, 0));
  put(" ");
  putInt(call("./CallTest.so", "no_such_function", in, 0));
  put(" ");
  putInt(call("no-such-library-anywhere", "sum_bytes", in, 0));
  endLine();

  _fcopyfile(S("CallTest.so"), S("late.so"));
  put("after the library appears: ");
  putInt(call("./late.so", "sum_bytes", in, 0));
  endLine();
  _fdeletefile(S("late.so"));
  _fresizebank(in, 3);
  put("after it is deleted, cached: ");
  putInt(call("./late.so", "sizes", in, out));
  endLine();
  return 0;
}
