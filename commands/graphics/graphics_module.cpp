// The graphics module: registration of every graphics command group and the module life cycle.
#include "commands/graphics/graphics_parts.h"
#include "gfx/console.h"
#include "gfx/graphics_state.h"
#include "platform/platform_runtime.h"
#include "runtime/modules.h"

// Display commands come first, and each group adds its commands to the same table through fn.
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

// Opens the starting 400 × 300 window directly on the platform, with flags 1 and marked as not the
// user's, so EndGraphics leaves it in place. The console opener, used when the program prints
// before any Graphics, goes through the Graphics command with mode 2 instead. Returns false
// without a platform or when the window fails to open.
bool graphics_create() {
  gfxState.inputBacking = nullptr;
  gfxState.tformFilter = true;
  gfxState.gfxDriver = 0;
  freeAllImages();
  gfxState.autoMidHandle = false;
  setConsoleEvents(&platformConsoleEvents);
  setConsoleDisplayOpener([] { openGraphicsCommand(400, 300, 0, 2); });
  Graphics* g = currentPlatform ? currentPlatform->openGraphics(400, 300, 0, 0, 1) : nullptr;
  if (!g) return false;
  gfxState.graphics = g;
  gfxState.currentColor = 0xFFFFFFFF;
  gfxState.userGraphics = false;
  gfxState.clsColor = 0;
  gfxState.currentFont = g->defaultFont;
  selectBuffer(g->frontBuffer);
  return true;
}

// Images are freed before the display closes, then every pointer into it is cleared. Removing the
// console hooks stops the console from opening a display after teardown.
void graphics_destroy() {
  freeAllImages();
  gfxState.modeCache.clear();
  if (gfxState.graphics && currentPlatform) currentPlatform->closeGraphics(gfxState.graphics);
  gfxState.graphics = nullptr;
  gfxState.currentBuffer = nullptr;
  gfxState.currentFont = nullptr;
  setConsoleEvents(nullptr);
  setConsoleDisplayOpener(nullptr);
}
