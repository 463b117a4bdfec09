// The graphics module: registration and module life cycle.
#include "runtime/modules.h"

void graphics_register(RegisterFn fn) {}

bool graphics_create() { return true; }

void graphics_destroy() {}
