// Making and closing the input driver (placeholder until input is built).
#include "platform/platform_runtime.h"

InputDriver* PlatformRuntime::openInput() { return nullptr; }
void PlatformRuntime::closeInput(InputDriver*) {}
