// The math module: registration and module life cycle.
#include "commands/math/math_commands.h"
#include "commands/math/random.h"
#include "runtime/modules.h"

// Each descriptor's leading sign matches the bound function's types: # goes with float and % with
// int32_t. A name with no sign, as SeedRnd, goes with a void function.
void math_register(RegisterFn fn) {
  KR_REG(fn, "#Sin#degrees", sinCommand);
  KR_REG(fn, "#Cos#degrees", cosCommand);
  KR_REG(fn, "#Tan#degrees", tanCommand);
  KR_REG(fn, "#ASin#float", aSin);
  KR_REG(fn, "#ACos#float", aCos);
  KR_REG(fn, "#ATan#float", aTan);
  KR_REG(fn, "#ATan2#floata#floatb", aTan2);
  KR_REG(fn, "#Sqr#float", sqr);
  KR_REG(fn, "#Floor#float", floorCommand);
  KR_REG(fn, "#Ceil#float", ceilCommand);
  KR_REG(fn, "#Exp#float", expCommand);
  KR_REG(fn, "#Log#float", logCommand);
  KR_REG(fn, "#Log10#float", log10Command);
  KR_REG(fn, "#Rnd#from#to=0", rnd);
  KR_REG(fn, "%Rand%from%to=1", randCommand);
  KR_REG(fn, "SeedRnd%seed", seedRnd);
}

bool math_create() {
  // Every creation of the module restarts Rnd and Rand from kInitialRandomState, so a run replays
  // the same sequence until SeedRnd is called.
  resetRandomState();
  return true;
}

void math_destroy() {}
