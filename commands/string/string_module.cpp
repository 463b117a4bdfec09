// The string module: registration and module life cycle. The module has no state.
#include "commands/string/string_commands.h"
#include "runtime/modules.h"

// Each descriptor is the result sigil ($ string, % integer), the command name, then each parameter
// as a sigil and a name. A trailing `=value` gives the default used when the argument is left out.
// Mid's count defaults to -1, which mid reads as "to the end". Instr's from defaults to 1, the
// lowest start it accepts.
void string_register(RegisterFn fn) {
  KR_REG(fn, "$String$string%repeat", string);
  KR_REG(fn, "$Left$string%count", left);
  KR_REG(fn, "$Right$string%count", right);
  KR_REG(fn, "$Replace$string$from$to", replace);
  KR_REG(fn, "%Instr$string$find%from=1", instr);
  KR_REG(fn, "$Mid$string%start%count=-1", mid);
  KR_REG(fn, "$Upper$string", upper);
  KR_REG(fn, "$Lower$string", lower);
  KR_REG(fn, "$Trim$string", trim);
  KR_REG(fn, "$LSet$string%size", lSet);
  KR_REG(fn, "$RSet$string%size", rSet);
  KR_REG(fn, "$Chr%ascii", chr);
  KR_REG(fn, "%Asc$string", asc);
  KR_REG(fn, "%Len$string", len);
  KR_REG(fn, "$Hex%value", hex);
  KR_REG(fn, "$Bin%value", bin);
  KR_REG(fn, "$CurrentDate", currentDate);
  KR_REG(fn, "$CurrentTime", currentTime);
}

// There is nothing to set up, so creation always reports success.
bool string_create() { return true; }

// There is no state to release.
void string_destroy() {}
