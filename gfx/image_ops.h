// The image operations behind the image and transform commands: building frames from files, cells,
// copies and transforms; grabbing from a buffer; tiling.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"

class Canvas;
class Graphics;

// LoadAnimImage: count frames of cellWidth × cellHeight cut from the picture, left to right and top to
// bottom from cell number `first`. Raises "Illegal frame count", "Illegal first frame" (before the file
// is opened) and "Not enough frames in bitmap" in every mode. Cell sizes ≤ 0 return 0 (no frame can be
// cut). 0 when the file cannot be read or a canvas cannot be made.
int32_t loadAnimImage(Graphics& g, const char* file, int32_t cellWidth, int32_t cellHeight, int32_t first,
                      int32_t count);

// New frames that copy every frame of the image (pixels, handle, mask colour); empty on failure.
std::vector<Canvas*> copyFrames(Graphics& g, const Image& image);

// GrabImage: copies the current buffer's rectangle at (x, y) (origin added, frame handle subtracted)
// into the frame; the frame's viewport becomes the whole frame.
void grabIntoFrame(Canvas& frame, Canvas& buffer, int32_t x, int32_t y);

// TileImage / TileBlock: fills the buffer's viewport with copies of the frame, one of them where
// DrawImage at (x, y) would put it.
void tileFrame(Canvas& buffer, const Canvas& frame, int32_t x, int32_t y, bool solid);

// A new registered canvas holding `source` mapped through the matrix about (hx, hy), nearest or bilinear;
// its handle is where the handle point lands and its mask colour the source's. Null when the matrix is
// singular or the canvas cannot be made.
Canvas* resampleCanvas(Graphics& g, Canvas& source, const float m[4], int hx, int hy, bool bilinear);

// Transforms every frame of the image about its handle. All or nothing: if any frame cannot be made the
// image keeps its old frames. The current buffer leaves the image's frames first in either case.
void transformImage(Graphics& g, Image& image, const float m[4], bool bilinear);
