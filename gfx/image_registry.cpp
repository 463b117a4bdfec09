// The set of live images: registration, the image check, freeing one image or all of them.
#include <algorithm>

#include "gfx/graphics_state.h"
#include "gfx/image.h"
#include "runtime/kr_error.h"

Image& imageArg(int32_t handle) { return *gfxState.images.checked(handle, "Image does not exist"); }

// A frame outside the image is refused in every mode too: reading past the frame list would crash.
Canvas* verifyImage(int32_t handle, int32_t frame) {
  const std::vector<Canvas*>& frames = imageArg(handle).frames;
  // The unsigned cast turns a negative frame into a huge value (−1 becomes 4294967295), so one
  // comparison rejects both ends.
  if (static_cast<uint32_t>(frame) >= frames.size()) [[unlikely]]
    raiseError("Image frame out of range");
  return frames[static_cast<size_t>(frame)];
}

void setNewFrameHandle(Canvas& frame) {
  if (gfxState.autoMidHandle)
    frame.setHandle(frame.width() / 2, frame.height() / 2);
  else
    frame.setHandle(0, 0);
}

int32_t registerImage(std::vector<Canvas*> frames) {
  Image* image = new Image;
  image->frames = std::move(frames);
  try {
    return gfxState.images.add(image);
  } catch (const std::bad_alloc&) {
    // When registration fails, the frames are freed and the image is deleted before rethrowing, so
    // nothing leaks.
    if (gfxState.graphics) freeFrames(*gfxState.graphics, image->frames);
    delete image;
    throw;
  }
}

void freeFrames(Graphics& g, const std::vector<Canvas*>& frames) {
  for (Canvas* c : frames) g.freeCanvas(c);
}

void leaveImageFrames(const Image& image) {
  const auto& frames = image.frames;
  if (gfxState.graphics && std::find(frames.begin(), frames.end(), gfxState.currentBuffer) != frames.end())
    selectBuffer(gfxState.graphics->frontBuffer);
}

void freeImage(Image* image) {
  // Removing first means a null, already freed or unknown image returns here without being
  // touched.
  if (!gfxState.images.remove(image)) return;
  // The current buffer is moved off the frames before they are freed, so it is never left pointing
  // at a freed canvas.
  leaveImageFrames(*image);
  if (gfxState.graphics) freeFrames(*gfxState.graphics, image->frames);
  delete image;
}

void replaceFrames(Image& image, std::vector<Canvas*> frames) {
  leaveImageFrames(image);
  if (gfxState.graphics) freeFrames(*gfxState.graphics, image.frames);
  image.frames = std::move(frames);
}

void freeAllImages() {
  while (Image* image = gfxState.images.any()) freeImage(image);
  if (gfxState.inputBacking && gfxState.graphics) gfxState.graphics->freeCanvas(gfxState.inputBacking);
  // The pointer is cleared even when there is no display to free it from.
  gfxState.inputBacking = nullptr;
}
