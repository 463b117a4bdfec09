// The basic module: the language core's helper routines and data symbols.
#include "runtime/modules.h"

void basic_register(RegisterFn fn) {}

bool basic_create() { return true; }

void basic_destroy() {}
