// Graphics commands: bounding-box overlap and pixel-exact collision of images and rectangles. All
// coordinates are in one plain space: no buffer origin or viewport takes part.
#include "commands/graphics/graphics_parts.h"
#include "gfx/canvas.h"
#include "gfx/collision_mask.h"
#include "gfx/image.h"

namespace {

// A frame placed at (x, y) minus its handle, with its mask built if it had none yet.
collision::PlacedMask placedMask(Canvas& frame, int32_t x, int32_t y) {
  // The mask is built on first use and then kept in the frame, so later collisions of the same
  // frame reuse it.
  if (!frame.mask) frame.buildMask();
  // 64-bit arithmetic keeps the placement exact at the ends of the int range: x = -2147483648 with
  // handleX 10 gives left -2147483658, which would overflow an int32.
  const int64_t left = int64_t{x} - frame.handleX, top = int64_t{y} - frame.handleY;
  return {frame.mask, frame.maskPitch, frame.width(), frame.height(), left, top};
}

// Compares only the two handle-adjusted bounding boxes, each width by height, never the pixels.
bool framesOverlap(const Canvas& a, int32_t xa, int32_t ya, const Canvas& b, int32_t xb, int32_t yb) {
  return collision::boxesOverlap(int64_t{xa} - a.handleX, int64_t{ya} - a.handleY, a.width(), a.height(),
                                 int64_t{xb} - b.handleX, int64_t{yb} - b.handleY, b.width(), b.height());
}

// Uses frame 0 of each image, as ImagesOverlap takes no frame arguments.
int32_t imagesOverlap(int32_t image1, int32_t x1, int32_t y1, int32_t image2, int32_t x2, int32_t y2) {
  const Canvas* a = verifyImage(image1, 0);
  const Canvas* b = verifyImage(image2, 0);
  return framesOverlap(*a, x1, y1, *b, x2, y2);
}

int32_t imagesCollide(int32_t image1, int32_t x1, int32_t y1, int32_t frame1, int32_t image2, int32_t x2,
                      int32_t y2, int32_t frame2) {
  Canvas* a = verifyImage(image1, frame1);
  Canvas* b = verifyImage(image2, frame2);
  // The cheap box test runs first, so masks are built and compared only for frames whose boxes
  // overlap.
  if (!framesOverlap(*a, x1, y1, *b, x2, y2)) return 0;
  const collision::PlacedMask ma = placedMask(*a, x1, y1);
  return collision::masksCollide(ma, placedMask(*b, x2, y2));
}

int32_t rectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                     int32_t h2) {
  // Plain rectangles have no handle, so their corners go to boxesOverlap as given.
  return collision::boxesOverlap(x1, y1, w1, h1, x2, y2, w2, h2);
}

// Only the frame is shifted by its handle; the rectangle stays at (rx, ry).
bool frameOverlapsRect(const Canvas& a, int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw,
                       int32_t rh) {
  return collision::boxesOverlap(int64_t{x} - a.handleX, int64_t{y} - a.handleY, a.width(), a.height(), rx,
                                 ry, rw, rh);
}

int32_t imageRectOverlap(int32_t image, int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw,
                         int32_t rh) {
  return frameOverlapsRect(*verifyImage(image, 0), x, y, rx, ry, rw, rh);
}

int32_t imageRectCollide(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t rx, int32_t ry,
                         int32_t rw, int32_t rh) {
  Canvas* a = verifyImage(image, frame);
  // As in ImagesCollide, the mask is built or read only after the bounding boxes overlap.
  if (!frameOverlapsRect(*a, x, y, rx, ry, rw, rh)) return 0;
  return collision::maskHitsRect(placedMask(*a, x, y), rx, ry, rw, rh);
}

}  // namespace

void collisionCommands_register(RegisterFn fn) {
  // Each Collide command takes frame numbers; each Overlap command does not and uses frame 0.
  KR_REG(fn, "%ImagesOverlap%image1%x1%y1%image2%x2%y2", imagesOverlap);
  KR_REG(fn, "%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2", imagesCollide);
  KR_REG(fn, "%RectsOverlap%x1%y1%width1%height1%x2%y2%width2%height2", rectsOverlap);
  KR_REG(fn, "%ImageRectOverlap%image%x%y%rect_x%rect_y%rect_width%rect_height", imageRectOverlap);
  KR_REG(fn, "%ImageRectCollide%image%x%y%frame%rect_x%rect_y%rect_width%rect_height", imageRectCollide);
}
