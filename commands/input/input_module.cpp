// The input module: registration and module life cycle.
#include "runtime/modules.h"

void input_register(RegisterFn fn) {}

bool input_create() { return true; }

void input_destroy() {}
