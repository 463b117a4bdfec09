// Graphics commands: image.
#include "commands/graphics/graphics_parts.h"

void imageCommands_register(RegisterFn fn) {}
