// Graphics commands: font.
#include "commands/graphics/graphics_parts.h"

void fontCommands_register(RegisterFn fn) {}
