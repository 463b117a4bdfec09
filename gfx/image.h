// Images: the program's sprites. An image is one or more frames of equal size, each a registered canvas
// of the display, with the handle and mask colour stored on every frame canvas. An image handle is an id
// of gfxState.images, the registry of live images.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/handle_registry.h"

class Canvas;
class Graphics;

struct Image : Handled {
  std::vector<Canvas*> frames;  // frame 0 first; never empty
};

// The image check of every image command, in every mode: raises "Image does not exist" for a handle
// that names no live image and "Image frame out of range" for a frame outside 0 .. frames − 1.
// Returns the frame canvas.
Canvas* verifyImage(int32_t handle, int32_t frame);
// The live image a handle names (after the same check).
Image& imageArg(int32_t handle);

// Registers new frames as a live image (handles set per AutoMidHandle first). Returns its handle.
int32_t registerImage(std::vector<Canvas*> frames);
// Frees the canvases of frames that never became an image.
void freeFrames(Graphics& g, const std::vector<Canvas*>& frames);
// Sets the handle of a new frame: its middle when AutoMidHandle is on, else (0, 0).
void setNewFrameHandle(Canvas& frame);

// FreeImage: an image that is not live is ignored (null too). A frame that is the current buffer sends the
// current buffer back to the front buffer first.
void freeImage(Image* image);

// Makes the front buffer current when the current buffer is one of the image's frames.
void leaveImageFrames(const Image& image);
// The frames of one image in place of the old ones (a transform); the current buffer leaves any old frame
// first. Frees the old frame canvases.
void replaceFrames(Image& image, std::vector<Canvas*> frames);
