// Graphics commands: canvas.
#include "commands/graphics/graphics_parts.h"

void canvasCommands_register(RegisterFn fn) {}
