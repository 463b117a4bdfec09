// The string module: registration and module life cycle. The module has no state.
#include "commands/string/string_commands.h"
#include "runtime/modules.h"

void string_register(RegisterFn fn) {
  KR_REG(fn, "$String$string%repeat", cmdString);
  KR_REG(fn, "$Left$string%count", cmdLeft);
  KR_REG(fn, "$Right$string%count", cmdRight);
  KR_REG(fn, "$Replace$string$from$to", cmdReplace);
  KR_REG(fn, "%Instr$string$find%from=1", cmdInstr);
  KR_REG(fn, "$Mid$string%start%count=-1", cmdMid);
  KR_REG(fn, "$Upper$string", cmdUpper);
  KR_REG(fn, "$Lower$string", cmdLower);
  KR_REG(fn, "$Trim$string", cmdTrim);
  KR_REG(fn, "$LSet$string%size", cmdLSet);
  KR_REG(fn, "$RSet$string%size", cmdRSet);
  KR_REG(fn, "$Chr%ascii", cmdChr);
  KR_REG(fn, "%Asc$string", cmdAsc);
  KR_REG(fn, "%Len$string", cmdLen);
  KR_REG(fn, "$Hex%value", cmdHex);
  KR_REG(fn, "$Bin%value", cmdBin);
  KR_REG(fn, "$CurrentDate", cmdCurrentDate);
  KR_REG(fn, "$CurrentTime", cmdCurrentTime);
}

bool string_create() { return true; }

void string_destroy() {}
