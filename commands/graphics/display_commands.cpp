// Graphics commands: display drivers and modes, opening and closing displays, buffers and Flip.
#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "gfx/graphics_state.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"

namespace {

// Pumps the platform's events and ends the program quietly when pollEvents returns false. Opening
// a display, VWait and Flip call it so that a request to quit during them is honoured.
void pollOrEnd() {
  if (!currentPlatform->pollEvents()) endQuietly();
}

// Driver numbers are 1-based, from 1 to CountGfxDrivers. The range is checked only in debug mode;
// otherwise the number is passed on unchecked, as driver - 1 by the callers.
void checkDriver(int driver) {
  if (debugMode && (driver < 1 || driver > currentPlatform->countGraphicsDrivers()))
    raiseError("Illegal graphics driver index");
}

// Mode numbers are 1-based indexes into modeCache, so mode 1 reads modeCache[0]. CountGfxModes
// fills the cache and SetGfxDriver empties it, so GfxModeWidth and the like see only modes counted
// for the current driver.
const DisplayModeInfo& cachedMode(int mode) {
  // Outside debug mode a bad index is the program's fault; it still gets a zero mode, never a wild read.
  static const DisplayModeInfo none{0, 0, 0, 0};
  // An empty cache puts every index out of range. The cast keeps the comparison signed, so a
  // negative mode is caught by the lower bound.
  if (mode < 1 || mode > static_cast<int>(gfxState.modeCache.size())) {
    if (debugMode) raiseError("Illegal graphics mode index");
    return none;
  }
  return gfxState.modeCache[mode - 1];
}

// After a new display: fresh drawing state and the front buffer current.
void adoptDisplay(Graphics* g, bool user) {
  // Colour becomes opaque white 0xFFFFFFFF and the Cls colour 0. The user flag records whether the
  // program opened this display, which EndGraphics checks.
  gfxState.graphics = g;
  gfxState.clsColor = 0;
  gfxState.currentColor = 0xFFFFFFFF;
  gfxState.userGraphics = user;
  gfxState.currentFont = g->defaultFont;
  selectBuffer(g->frontBuffer);
}

// Closes the current display and opens another; the quiet end and the error as Graphics reports them.
void replaceDisplay(int width, int height, int depth, int driver, int flags, bool user) {
  // Images are freed and the current buffer pointer dropped before the old display closes, so
  // nothing refers to its canvases afterwards. graphics is null while the new one opens; if
  // opening fails it stays null, and the commands guarded on it return 0.
  freeAllImages();
  gfxState.currentBuffer = nullptr;
  currentPlatform->closeGraphics(gfxState.graphics);
  gfxState.graphics = nullptr;
  Graphics* g = currentPlatform->openGraphics(width, height, depth, driver, flags);
  pollOrEnd();
  if (!g) raiseError("Unable to set graphics mode");
  adoptDisplay(g, user);
}

int32_t countGfxDrivers() { return currentPlatform->countGraphicsDrivers(); }

StringObject* gfxDriverName(int32_t driver) {
  checkDriver(driver);
  // The platform takes 0-based driver indexes, so driver 1 asks for entry 0.
  return newString(currentPlatform->graphicsDriverInfo(driver - 1));
}

void setGfxDriver(int32_t driver) {
  checkDriver(driver);
  // Modes cached for the previous driver no longer apply. Mode queries return zero modes, or raise
  // in debug mode, until CountGfxModes runs again.
  gfxState.modeCache.clear();
  gfxState.gfxDriver = driver - 1;
}

int32_t countGfxModes() {
  // Rebuilt on every call. For a driver with 3 modes, entries 0..2 answer mode numbers 1..3.
  gfxState.modeCache.clear();
  int n = currentPlatform->countGraphicsModes(gfxState.gfxDriver);
  for (int i = 0; i < n; ++i)
    gfxState.modeCache.push_back(currentPlatform->graphicsModeInfo(gfxState.gfxDriver, i));
  return n;
}

// Asks the platform directly, so it works without CountGfxModes and leaves the cache unchanged.
// All three values must match exactly, depth included.
int32_t gfxModeExists(int32_t width, int32_t height, int32_t depth) {
  int n = currentPlatform->countGraphicsModes(gfxState.gfxDriver);
  for (int i = 0; i < n; ++i) {
    DisplayModeInfo m = currentPlatform->graphicsModeInfo(gfxState.gfxDriver, i);
    if (m.width == width && m.height == height && m.depth == depth) return 1;
  }
  return 0;
}

int32_t gfxModeWidth(int32_t mode) { return cachedMode(mode).width; }
int32_t gfxModeHeight(int32_t mode) { return cachedMode(mode).height; }
int32_t gfxModeDepth(int32_t mode) { return cachedMode(mode).depth; }

int32_t availVidMem() { return gfxState.graphics ? gfxState.graphics->availableVideoMemory() : 0; }
int32_t totalVidMem() { return gfxState.graphics ? gfxState.graphics->totalVideoMemory() : 0; }

void graphics(int32_t width, int32_t height, int32_t depth, int32_t mode) {
  openGraphicsCommand(width, height, depth, mode);
}

// Images are freed in every case. Only a display the program opened is replaced, by the same 400 ×
// 300 window (driver 0, flags 1) that graphics_create opens, marked as not the user's.
void endGraphics() {
  freeAllImages();
  if (!gfxState.userGraphics) return;
  replaceDisplay(400, 300, 0, 0, 1, false);
}

// Returns a buffer handle usable with SetBuffer, or 0 when no display is open.
int32_t frontBuffer() { return gfxState.graphics ? gfxState.graphics->frontBuffer->handleId : 0; }
int32_t backBuffer() { return gfxState.graphics ? gfxState.graphics->backBuffer->handleId : 0; }

int32_t scanLine() { return gfxState.graphics ? gfxState.graphics->scanLine() : 0; }

// Events are polled even when there is no display to wait on.
void vWait(int32_t) {
  if (gfxState.graphics) gfxState.graphics->waitVerticalBlank();
  pollOrEnd();
}

// Any nonzero vwait asks the platform to wait for the vertical blank before flipping.
void flip(int32_t vwait) {
  currentPlatform->flip(vwait != 0);
  pollOrEnd();
}

// These report the front buffer's size and depth, whatever buffer is current.
int32_t graphicsWidth() { return gfxState.graphics ? gfxState.graphics->frontBuffer->width() : 0; }
int32_t graphicsHeight() { return gfxState.graphics ? gfxState.graphics->frontBuffer->height() : 0; }
int32_t graphicsDepth() { return gfxState.graphics ? gfxState.graphics->frontBuffer->format.depth : 0; }

// SetBuffer takes a real buffer: 0 is refused like any other handle that names no buffer (there is no
// "no buffer" to draw on).
void setBuffer(int32_t buffer) {
  Canvas* c = findBuffer(buffer);
  if (!c) raiseError("Buffer does not exist");
  selectBuffer(c);
}

// The handle of the buffer last chosen by SetBuffer or by opening a display.
int32_t graphicsBuffer() { return handleOf(gfxState.currentBuffer); }

}  // namespace

// Maps the language's mode to platform flags: 1 → 0 (full screen), 2 → 1 (window), 3 → 3 (scaled
// window). Mode 0 is a window in debug mode and full screen otherwise. For example, Graphics
// 640,480,0,2 opens with flags 1.
void openGraphicsCommand(int width, int height, int depth, int mode) {
  int flags;
  switch (mode) {
    case 0:
      flags = debugMode ? 1 : 0;
      break;
    case 1:
      flags = 0;
      break;
    case 2:
      flags = 1;
      break;
    case 3:
      flags = 3;
      break;
    default:
      raiseError("Illegal Graphics mode");
  }
  // Uses the driver last chosen by SetGfxDriver. It is marked as the user's display, so a later
  // EndGraphics restores the default window.
  replaceDisplay(width, height, depth, gfxState.gfxDriver, flags, true);
}

// In each signature the sign before the name gives the return type (% integer, $ string, none for
// no value). Each parameter is introduced by its type sign, and =value gives its default.
void displayCommands_register(RegisterFn fn) {
  KR_REG(fn, "%CountGfxDrivers", countGfxDrivers);
  KR_REG(fn, "$GfxDriverName%driver", gfxDriverName);
  KR_REG(fn, "SetGfxDriver%driver", setGfxDriver);
  KR_REG(fn, "%CountGfxModes", countGfxModes);
  KR_REG(fn, "%GfxModeExists%width%height%depth", gfxModeExists);
  KR_REG(fn, "%GfxModeWidth%mode", gfxModeWidth);
  KR_REG(fn, "%GfxModeHeight%mode", gfxModeHeight);
  KR_REG(fn, "%GfxModeDepth%mode", gfxModeDepth);
  KR_REG(fn, "%AvailVidMem", availVidMem);
  KR_REG(fn, "%TotalVidMem", totalVidMem);
  KR_REG(fn, "Graphics%width%height%depth=0%mode=0", graphics);
  KR_REG(fn, "EndGraphics", endGraphics);
  KR_REG(fn, "%FrontBuffer", frontBuffer);
  KR_REG(fn, "%BackBuffer", backBuffer);
  KR_REG(fn, "%ScanLine", scanLine);
  KR_REG(fn, "VWait%frames=1", vWait);
  KR_REG(fn, "Flip%vwait=1", flip);
  KR_REG(fn, "%GraphicsWidth", graphicsWidth);
  KR_REG(fn, "%GraphicsHeight", graphicsHeight);
  KR_REG(fn, "%GraphicsDepth", graphicsDepth);
  KR_REG(fn, "SetBuffer%buffer", setBuffer);
  KR_REG(fn, "%GraphicsBuffer", graphicsBuffer);
}
