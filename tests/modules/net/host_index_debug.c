/* Debug mode: a host index beyond the last lookup's addresses is an error. A name that cannot resolve
 * (one with a NUL in it) gives 0 and empties the list, so index 1 is out of range afterwards. */
#include "line.h"

//@ debug
//> found 1, then 0
//! exit 1
//! stderr Host index out of range
int main(void) {
  put("found ");
  putInt(_fcounthostips(S("127.0.0.1")));
  put(", then ");
  putInt(_fcounthostips(__krStrConcat(S("localhost"), _fchr(0))));
  endLine();
  _fhostip(1);
  return 0;
}
