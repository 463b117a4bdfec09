// The string module: registration and module life cycle.
#include "runtime/modules.h"

void string_register(RegisterFn fn) {}

bool string_create() { return true; }

void string_destroy() {}
