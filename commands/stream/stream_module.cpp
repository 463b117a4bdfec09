// The stream module: registration and module life cycle.
#include "runtime/modules.h"

void stream_register(RegisterFn fn) {}

bool stream_create() { return true; }

void stream_destroy() {}
