// The system commands and debug hooks (placeholder).
#include "runtime/modules.h"

void system_register(RegisterFn fn) {}
