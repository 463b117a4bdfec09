// Reading picture files into display-format canvases.
#pragma once
#include <cstdint>

class Graphics;
class Canvas;

// A registered canvas holding the picture in `path` converted to the display format (not cleared
// first), or null when the file cannot be read. flags: 0 or kSystemMemory.
Canvas* loadPictureCanvas(Graphics& g, const char* path, uint32_t flags);
