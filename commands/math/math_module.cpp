// The math module: registration and module life cycle.
#include "commands/math/math_commands.h"
#include "commands/math/random.h"
#include "runtime/modules.h"

void math_register(RegisterFn fn) {
  KR_REG(fn, "#Sin#degrees", cmdSin);
  KR_REG(fn, "#Cos#degrees", cmdCos);
  KR_REG(fn, "#Tan#degrees", cmdTan);
  KR_REG(fn, "#ASin#float", cmdASin);
  KR_REG(fn, "#ACos#float", cmdACos);
  KR_REG(fn, "#ATan#float", cmdATan);
  KR_REG(fn, "#ATan2#floata#floatb", cmdATan2);
  KR_REG(fn, "#Sqr#float", cmdSqr);
  KR_REG(fn, "#Floor#float", cmdFloor);
  KR_REG(fn, "#Ceil#float", cmdCeil);
  KR_REG(fn, "#Exp#float", cmdExp);
  KR_REG(fn, "#Log#float", cmdLog);
  KR_REG(fn, "#Log10#float", cmdLog10);
  KR_REG(fn, "#Rnd#from#to=0", cmdRnd);
  KR_REG(fn, "%Rand%from%to=1", cmdRand);
  KR_REG(fn, "SeedRnd%seed", cmdSeedRnd);
}

bool math_create() {
  resetRandomState();
  return true;
}

void math_destroy() {}
