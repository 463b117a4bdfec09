/* CommandLine and SystemProperty. Property names ignore case; directories end in "/"; names this system
 * has no answer for give an empty string. Under `krandle run` appdir is the module's directory (the
 * modules are built into tests/modules/ of the build tree), not that of the krandle executable. */
#include "kr.h"

//> command line [-level 3]
//> appdir and AppDir agree
//>~ appdir /.*/tests/modules/
//> tempdir /tmp/
//> cpu Intel
//>~ os \S+ \S+
//> windowsdir []
//> unknown []
//@ args    -level 3
//@ env TMPDIR=/tmp
static void sayBracketed(const char* label, Str s) {
  sayKV(label, __krStrConcat(__krStrConcat(S("["), s), S("]")));
}

int main(void) {
  sayKV("command line", __krStrConcat(__krStrConcat(S("["), _fcommandline()), S("]")));
  if (__krStrCompare(_fsystemproperty(S("appdir")), _fsystemproperty(S("AppDir"))) == 0)
    say("appdir and AppDir agree");
  sayKV("appdir", _fsystemproperty(S("APPDIR")));
  sayKV("tempdir", _fsystemproperty(S("tempdir")));
  sayKV("cpu", _fsystemproperty(S("cpu")));
  sayKV("os", _fsystemproperty(S("OS")));
  sayBracketed("windowsdir", _fsystemproperty(S("windowsdir")));
  sayBracketed("unknown", _fsystemproperty(S("no such thing")));
  return 0;
}
