// The sockets module: registration and module life cycle.
#include "runtime/modules.h"

void sockets_register(RegisterFn fn) {}

bool sockets_create() { return true; }

void sockets_destroy() {}
