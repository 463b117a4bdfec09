// Writing a canvas as a 24-bit BMP file.
#pragma once

class Canvas;

// Writes the whole canvas (raw surface: no origin, no viewport) as an uncompressed 24-bit bottom-up BMP.
// Returns false when the file cannot be opened or a write fails.
bool saveBMP(Canvas& canvas, const char* path);
