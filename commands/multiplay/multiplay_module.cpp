// The multiplay module: registration and module life cycle.
#include "runtime/modules.h"

void multiplay_register(RegisterFn fn) {}

bool multiplay_create() { return true; }

void multiplay_destroy() {}
