/* GetEnv and SetEnv on the process environment; an empty value removes the variable. */
#include "kr.h"

//> unset []
//> set [1]
//> removed []
//> from outside [here]
//@ env KRANDLE_TEST_GIVEN=here
static void sayBracketed(const char* label, Str s) {
  sayKV(label, __krStrConcat(__krStrConcat(S("["), s), S("]")));
}

int main(void) {
  sayBracketed("unset", _fgetenv(S("KRANDLE_TEST_VAR")));
  _fsetenv(S("KRANDLE_TEST_VAR"), S("1"));
  sayBracketed("set", _fgetenv(S("KRANDLE_TEST_VAR")));
  _fsetenv(S("KRANDLE_TEST_VAR"), S(""));
  sayBracketed("removed", _fgetenv(S("KRANDLE_TEST_VAR")));
  _fsetenv(S(""), S("x")); /* not a name: nothing happens */
  sayBracketed("from outside", _fgetenv(S("KRANDLE_TEST_GIVEN")));
  return 0;
}
