// Graphics commands: display.
#include "commands/graphics/graphics_parts.h"

void displayCommands_register(RegisterFn fn) {}
