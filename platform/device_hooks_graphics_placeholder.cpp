// Placeholder display hooks until the graphics driver defines them (delete this file then).
#include "platform/device_hooks.h"

void graphicsBackupSurfaces(Graphics*) {}
void graphicsRestoreSurfaces(Graphics*) {}
