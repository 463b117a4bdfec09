// Graphics commands: transform.
#include "commands/graphics/graphics_parts.h"

void transformCommands_register(RegisterFn fn) {}
