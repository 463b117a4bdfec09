// Graphics commands: collision.
#include "commands/graphics/graphics_parts.h"

void collisionCommands_register(RegisterFn fn) {}
