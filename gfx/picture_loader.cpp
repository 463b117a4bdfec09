// Placeholder until picture files are read: every load fails cleanly.
#include "gfx/picture_loader.h"

Canvas* loadPictureCanvas(Graphics&, const char*, uint32_t) { return nullptr; }
