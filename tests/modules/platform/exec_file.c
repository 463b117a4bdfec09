/* ExecFile runs an executable directly with its parameters: a quoted path with spaces (found like any
 * program path: backslashes separate, the case of the name need not match), arguments split on spaces
 * with a double-quoted group kept whole, and no shell in between (the ; and $HOME reach the program as
 * plain text). The driver waits for the file the started script writes. */
#include "kr.h"

//@ fixture platform/write args.sh
//@ driver exec_file_args.py
int main(void) {
  _fexecfile(S("  \".\\Write Args.SH\"   one \"two three\" ;echo $HOME  "));
  _fexecfile(S("")); /* nothing to run: nothing happens */
  say("started");
  return 0;
}
