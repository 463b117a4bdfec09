/* A small game for the Windows-executable tests: a PE file carries it as resource 1111 of type
 * RT_RCDATA. It logs a few lines and writes its argument string to ran.txt, so a bound run (whose
 * log goes nowhere) shows that it ran too. */
#include "kr.h"

int main(void) {
  say("hello from a Windows-built game");
  sayKV("args", _fcommandline());
  sayKI("sum", __krMod(1234567, 1000) + 1);
  sayKV("upper", _fupper(S("pe file")));
  int f = _fwritefile(S("ran.txt"));
  _fwriteline(f, _fcommandline());
  _fclosefile(f);
  return 0;
}
