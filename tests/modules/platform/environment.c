/* GetEnv and SetEnv on the process environment; an empty value removes the variable. */
#include "kr.h"

//> unset: []
//> set: [1]
//> removed: []
//> from outside: [here]
//@ env KRANDLE_TEST_GIVEN=here
int main(void) {
  sayKV("unset: [", __krStrConcat(_fgetenv(S("KRANDLE_TEST_VAR")), S("]")));
  _fsetenv(S("KRANDLE_TEST_VAR"), S("1"));
  sayKV("set: [", __krStrConcat(_fgetenv(S("KRANDLE_TEST_VAR")), S("]")));
  _fsetenv(S("KRANDLE_TEST_VAR"), S(""));
  sayKV("removed: [", __krStrConcat(_fgetenv(S("KRANDLE_TEST_VAR")), S("]")));
  _fsetenv(S(""), S("x")); /* not a name: nothing happens */
  sayKV("from outside: [", __krStrConcat(_fgetenv(S("KRANDLE_TEST_GIVEN")), S("]")));
  return 0;
}
