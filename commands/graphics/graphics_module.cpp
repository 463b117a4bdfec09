// The graphics module: registration of every graphics command group and the module life cycle.
#include "commands/graphics/graphics_parts.h"
#include "runtime/modules.h"

void graphics_register(RegisterFn fn) {
  displayCommands_register(fn);
  canvasCommands_register(fn);
  drawCommands_register(fn);
  imageCommands_register(fn);
  collisionCommands_register(fn);
  transformCommands_register(fn);
  fontCommands_register(fn);
  consoleCommands_register(fn);
  movieCommands_register(fn);
}

bool graphics_create() { return true; }

void graphics_destroy() {}
