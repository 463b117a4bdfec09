// The bank module: registration and module life cycle.
#include "runtime/modules.h"

void bank_register(RegisterFn fn) {}

bool bank_create() { return true; }

void bank_destroy() {}
