// Graphics commands: movie.
#include "commands/graphics/graphics_parts.h"

void movieCommands_register(RegisterFn fn) {}
