// Graphics commands: images (loading, creating, copying, freeing, drawing, grabbing, handles, masks).
#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "files/path_resolve.h"
#include "gfx/bmp_writer.h"
#include "gfx/graphics_state.h"
#include "gfx/image.h"
#include "gfx/image_ops.h"
#include "gfx/picture_loader.h"

namespace {

// Every frame of the image.
const std::vector<Canvas*>& framesOf(int32_t image) { return imageArg(image).frames; }

// Returns 0 with no display or when the picture fails to load. Otherwise the single frame becomes
// a one-frame image and its image handle is returned.
int32_t loadImage(StringObject* file) {
  StrArg name(file);
  if (!gfxState.graphics) return 0;
  Canvas* frame = loadPictureCanvas(*gfxState.graphics, name.c_str(), 0);
  if (!frame) return 0;
  setNewFrameHandle(*frame);
  return registerImage({frame});
}

// The cell size, first cell and count are passed unchanged to loadAnimImage, which returns the
// handle.
int32_t loadAnimImageCommand(StringObject* file, int32_t cellWidth, int32_t cellHeight, int32_t first,
                             int32_t count) {
  StrArg name(file);
  if (!gfxState.graphics) return 0;
  return loadAnimImage(*gfxState.graphics, name.c_str(), cellWidth, cellHeight, first, count);
}

// Frames are created one at a time. If any fails, the frames made so far are freed and 0 is
// returned. For example, with count 3 and a failing third frame, two are freed, so a partial image
// is never registered.
int32_t createImage(int32_t width, int32_t height, int32_t count) {
  Graphics* g = gfxState.graphics;
  if (!g || count <= 0) return 0;  // an image without frames is refused
  std::vector<Canvas*> frames;
  for (int32_t i = 0; i < count; ++i) {
    Canvas* frame = g->createCanvas(width, height, 0);
    if (!frame) {
      freeFrames(*g, frames);
      return 0;
    }
    setNewFrameHandle(*frame);
    frames.push_back(frame);
  }
  return registerImage(std::move(frames));
}

// An empty frame list from copyFrames means the copy failed and gives 0.
int32_t copyImage(int32_t image) {
  const Image& source = imageArg(image);
  if (!gfxState.graphics) return 0;
  std::vector<Canvas*> frames = copyFrames(*gfxState.graphics, source);
  return frames.empty() ? 0 : registerImage(std::move(frames));
}

// A handle that names no live image is ignored, in every mode.
void freeImageCommand(int32_t image) { freeImage(gfxState.images.find(image)); }

// The frame's canvas is written as BMP to the path after resolvePath. Returns 1 when saveBMP
// succeeds and 0 otherwise.
int32_t saveImage(int32_t image, StringObject* file, int32_t frame) {
  StrArg name(file);
  Canvas* c = verifyImage(image, frame);
  return saveBMP(*c, resolvePath(name.view()).c_str()) ? 1 : 0;
}

// Copies from the current buffer at x, y into the frame; nothing is copied when no buffer is
// current.
void grabImage(int32_t image, int32_t x, int32_t y, int32_t frame) {
  Canvas* c = verifyImage(image, frame);
  if (gfxState.currentBuffer) grabIntoFrame(*c, *gfxState.currentBuffer, x, y);
}

// The frame's own canvas handle, which SetBuffer accepts for drawing into the image.
int32_t imageBuffer(int32_t image, int32_t frame) { return verifyImage(image, frame)->handleId; }

// Blits the whole frame, from 0, 0 at its full size. DrawBlock passes solid as true and DrawImage
// as false.
void drawFrame(int32_t image, int32_t x, int32_t y, int32_t frame, bool solid) {
  Canvas* c = verifyImage(image, frame);
  if (gfxState.currentBuffer) gfxState.currentBuffer->blit(x, y, *c, 0, 0, c->width(), c->height(), solid);
}
void drawImage(int32_t image, int32_t x, int32_t y, int32_t frame) { drawFrame(image, x, y, frame, false); }
void drawBlock(int32_t image, int32_t x, int32_t y, int32_t frame) { drawFrame(image, x, y, frame, true); }

// The registered defaults put x and y at 0.
void tile(int32_t image, int32_t x, int32_t y, int32_t frame, bool solid) {
  Canvas* c = verifyImage(image, frame);
  if (gfxState.currentBuffer) tileFrame(*gfxState.currentBuffer, *c, x, y, solid);
}
void tileImage(int32_t image, int32_t x, int32_t y, int32_t frame) { tile(image, x, y, frame, false); }
void tileBlock(int32_t image, int32_t x, int32_t y, int32_t frame) { tile(image, x, y, frame, true); }

// Blits only the rw × rh part of the frame starting at rx, ry, placed at x, y.
void drawRect(int32_t image, int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw, int32_t rh,
              int32_t frame, bool solid) {
  Canvas* c = verifyImage(image, frame);
  if (gfxState.currentBuffer) gfxState.currentBuffer->blit(x, y, *c, rx, ry, rw, rh, solid);
}
void drawImageRect(int32_t image, int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw, int32_t rh,
                   int32_t frame) {
  drawRect(image, x, y, rx, ry, rw, rh, frame, false);
}
void drawBlockRect(int32_t image, int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw, int32_t rh,
                   int32_t frame) {
  drawRect(image, x, y, rx, ry, rw, rh, frame, true);
}

// The same colour is set on every frame. For example, red 255, green 0, blue 255 gives 0x00FF00FF.
void maskImage(int32_t image, int32_t red, int32_t green, int32_t blue) {
  // Components are not clamped: out-of-range values spill into the neighbouring channels.
  const uint32_t argb =
      (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
  for (Canvas* c : framesOf(image)) c->setMaskColor(argb);
}

// Every frame gets the same handle point.
void handleImage(int32_t image, int32_t x, int32_t y) {
  for (Canvas* c : framesOf(image)) c->setHandle(x, y);
}

// Each frame uses its own size, halved with integer division, so a 33 × 20 frame gets handle 16,
// 10.
void midHandle(int32_t image) {
  for (Canvas* c : framesOf(image)) c->setHandle(c->width() / 2, c->height() / 2);
}

// Only records the flag in gfxState.
void autoMidHandle(int32_t enable) { gfxState.autoMidHandle = enable != 0; }

// Size and handle are read from frame 0 alone.
int32_t imageWidth(int32_t image) { return verifyImage(image, 0)->width(); }
int32_t imageHeight(int32_t image) { return verifyImage(image, 0)->height(); }
int32_t imageXHandle(int32_t image) { return verifyImage(image, 0)->handleX; }
int32_t imageYHandle(int32_t image) { return verifyImage(image, 0)->handleY; }

}  // namespace

// The registered frame parameters default to 0, the first frame.
void imageCommands_register(RegisterFn fn) {
  KR_REG(fn, "%LoadImage$bmpfile", loadImage);
  KR_REG(fn, "%LoadAnimImage$bmpfile%cellwidth%cellheight%first%count", loadAnimImageCommand);
  KR_REG(fn, "%CreateImage%width%height%frames=1", createImage);
  KR_REG(fn, "%CopyImage%image", copyImage);
  KR_REG(fn, "FreeImage%image", freeImageCommand);
  KR_REG(fn, "%SaveImage%image$bmpfile%frame=0", saveImage);
  KR_REG(fn, "GrabImage%image%x%y%frame=0", grabImage);
  KR_REG(fn, "%ImageBuffer%image%frame=0", imageBuffer);
  KR_REG(fn, "DrawImage%image%x%y%frame=0", drawImage);
  KR_REG(fn, "DrawBlock%image%x%y%frame=0", drawBlock);
  KR_REG(fn, "TileImage%image%x=0%y=0%frame=0", tileImage);
  KR_REG(fn, "TileBlock%image%x=0%y=0%frame=0", tileBlock);
  KR_REG(fn, "DrawImageRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0", drawImageRect);
  KR_REG(fn, "DrawBlockRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0", drawBlockRect);
  KR_REG(fn, "MaskImage%image%red%green%blue", maskImage);
  KR_REG(fn, "HandleImage%image%x%y", handleImage);
  KR_REG(fn, "MidHandle%image", midHandle);
  KR_REG(fn, "AutoMidHandle%enable", autoMidHandle);
  KR_REG(fn, "%ImageWidth%image", imageWidth);
  KR_REG(fn, "%ImageHeight%image", imageHeight);
  KR_REG(fn, "%ImageXHandle%image", imageXHandle);
  KR_REG(fn, "%ImageYHandle%image", imageYHandle);
}
