// The math module: registration and module life cycle.
#include "runtime/modules.h"

void math_register(RegisterFn fn) {}

bool math_create() { return true; }

void math_destroy() {}
