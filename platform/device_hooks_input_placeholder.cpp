// Placeholder input hooks until the input driver defines them (delete this file then).
#include "platform/device_hooks.h"

void inputAcquireAll(InputDriver*) {}
void inputUnacquireAll(InputDriver*) {}
