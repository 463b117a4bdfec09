// Graphics commands: console.
#include "commands/graphics/graphics_parts.h"

void consoleCommands_register(RegisterFn fn) {}
