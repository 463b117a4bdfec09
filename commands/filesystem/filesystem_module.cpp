// The filesystem module: registration and module life cycle.
#include "runtime/modules.h"

void filesystem_register(RegisterFn fn) {}

bool filesystem_create() { return true; }

void filesystem_destroy() {}
