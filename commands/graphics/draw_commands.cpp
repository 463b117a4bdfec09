// Graphics commands: draw.
#include "commands/graphics/graphics_parts.h"

void drawCommands_register(RegisterFn fn) {}
