// The display side of the runtime window (placeholder until displays are built).
#include "platform/platform_runtime.h"

Graphics* PlatformRuntime::openGraphics(int, int, int, int, int) { return nullptr; }
void PlatformRuntime::closeGraphics(Graphics*) {}
void PlatformRuntime::flip(bool) {}
void PlatformRuntime::moveMouse(int, int) {}
int PlatformRuntime::countGraphicsDrivers() { return 0; }
const char* PlatformRuntime::graphicsDriverInfo(int) { return ""; }
int PlatformRuntime::countGraphicsModes(int) { return 0; }
DisplayModeInfo PlatformRuntime::graphicsModeInfo(int, int) { return {0, 0, 0, 0}; }
void PlatformRuntime::refreshWindow() {}
