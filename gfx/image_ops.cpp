// Image operations: strips of cells, copies, grabbing, tiling and transforms.
#include "gfx/image_ops.h"

#include <memory>

#include "gfx/canvas.h"
#include "gfx/graphics.h"
#include "gfx/picture_loader.h"
#include "gfx/resample_plan.h"
#include "runtime/kr_error.h"

namespace {
// A temporary registered canvas, freed on every way out (errors included).
struct TempCanvas {
  Graphics& g;
  Canvas* c;
  // freeCanvas ignores the front and back buffers and anything unregistered, so the destructor can
  // free whatever canvas it holds.
  ~TempCanvas() { g.freeCanvas(c); }
};
}  // namespace

int32_t loadAnimImage(Graphics& g, const char* file, int32_t cellWidth, int32_t cellHeight, int32_t first,
                      int32_t count) {
  // Both argument checks come before the picture is loaded, so a bad count or first cell raises
  // without the file being read.
  if (count <= 0) raiseError("Illegal frame count");
  if (first < 0) raiseError("Illegal first frame");
  if (cellWidth <= 0 || cellHeight <= 0) return 0;
  TempCanvas strip{g, loadPictureCanvas(g, file, kSystemMemory)};
  if (!strip.c) return 0;
  const int width = strip.c->width(), height = strip.c->height();
  // When cellWidth exceeds the picture width, perRow is 0; the product below is then 0, which is
  // less than first + count (count is at least 1), so the error is raised before the modulo by
  // perRow.
  const int perRow = width / cellWidth;
  // The sums are 64-bit so first + count cannot overflow. For example, a 100 × 64 picture with 32
  // × 32 cells holds 3 × 2 = 6 cells; first 4 with count 3 needs 7 and raises.
  if (int64_t(height / cellHeight) * perRow < int64_t(first) + count)
    raiseError("Not enough frames in bitmap");

  // With 3 cells per row, first 4 starts at column 1 of row 1, which is (32, 32).
  int x = (first % perRow) * cellWidth, y = (first / perRow) * cellHeight;
  std::vector<Canvas*> frames;
  frames.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Canvas* frame = g.createCanvas(cellWidth, cellHeight, 0);
    if (!frame) {
      freeFrames(g, frames);
      return 0;
    }
    frame->blit(0, 0, *strip.c, x, y, cellWidth, cellHeight, true);
    setNewFrameHandle(*frame);
    frames.push_back(frame);
    x += cellWidth;
    // In a 100-wide picture with 32-wide cells, x steps 32, 64, 96; at 96 the next cell would
    // reach 128, so x wraps to 0 and the last 4 columns are skipped.
    if (x + cellWidth > width) x = 0, y += cellHeight;
  }
  return registerImage(std::move(frames));
}

std::vector<Canvas*> copyFrames(Graphics& g, const Image& image) {
  std::vector<Canvas*> frames;
  for (Canvas* source : image.frames) {
    Canvas* copy = g.createCanvas(source->width(), source->height(), 0);
    if (!copy) {
      freeFrames(g, frames);
      return {};
    }
    const int hx = source->handleX, hy = source->handleY;
    // The source handle is zeroed only for the blit, so the copy lands at (0, 0) of the new
    // canvas; the handle is then restored on both canvases.
    source->setHandle(0, 0);
    copy->blit(0, 0, *source, 0, 0, source->width(), source->height(), true);
    source->setHandle(hx, hy);
    copy->setHandle(hx, hy);
    copy->setMaskColor(source->maskColorUnpacked());
    frames.push_back(copy);
  }
  return frames;
}

void grabIntoFrame(Canvas& frame, Canvas& buffer, int32_t x, int32_t y) {
  // For example, origin (10, 0), handle (8, 8) and (20, 5) grab from (22, −3).
  x += buffer.originX - frame.handleX;
  y += buffer.originY - frame.handleY;
  // The viewport is reset so that one left over on the frame cannot clip the grab.
  frame.viewport = frame.rect;
  frame.blit(0, 0, buffer, x, y, frame.width(), frame.height(), true);
}

void tileFrame(Canvas& buffer, const Canvas& frame, int32_t x, int32_t y, bool solid) {
  const int w = frame.width(), h = frame.height();
  const IRect& vp = buffer.viewport;
  const int vw = vp.right - vp.left, vh = vp.bottom - vp.top;
  // Because blit adds the buffer origin and subtracts the frame handle, a tile placed at offX + t
  // lands at vp.left + t on the buffer.
  const int64_t offX = int64_t(vp.left) - buffer.originX + frame.handleX;
  const int64_t offY = int64_t(vp.top) - buffer.originY + frame.handleY;
  // Where the tile grid starts inside the viewport: 0 .. w (inclusive of w for exact negative multiples).
  auto phase = [](int64_t v, int size) { return v < 0 ? size - ((-v) % size) : v % size; };
  // For example, with size 32: v = −5 gives 27, v = −64 gives 32, and v = 40 gives 8.
  const int64_t px = phase(int64_t(x) - offX, w), py = phase(int64_t(y) - offY, h);
  // Starting one tile before the viewport covers the partial tile that the phase leaves at the top
  // and left edges.
  for (int64_t ty = -h; ty < vh; ty += h)
    for (int64_t tx = -w; tx < vw; tx += w)
      buffer.blit(static_cast<int>(offX + px + tx), static_cast<int>(offY + py + ty), frame, 0, 0, w, h,
                  solid);
}

Canvas* resampleCanvas(Graphics& g, Canvas& source, const float m[4], int hx, int hy, bool bilinear) {
  ResamplePlan plan;
  if (!planResample(source.width(), source.height(), m, hx, hy, plan)) return nullptr;
  Canvas* result = g.createCanvas(plan.width, plan.height, 0, false);
  if (!result) return nullptr;
  result->setHandle(plan.handleX, plan.handleY);
  result->setMaskColor(source.maskColorUnpacked());
  // Both canvases stay locked for the whole per-pixel read and write pass.
  source.lock();
  result->lock();
  runResample(
      plan, hx, hy, bilinear, [&](int x, int y) { return source.readPixel(x, y); },
      [&](int k, int r, uint32_t argb) { result->writePixel(k, r, argb); });
  result->unlock();
  source.unlock();
  return result;
}

void transformImage(Graphics& g, Image& image, const float m[4], bool bilinear) {
  // The current buffer leaves the frames before any resample, so it does so even when the
  // transform fails.
  leaveImageFrames(image);
  std::vector<Canvas*> frames;
  frames.reserve(image.frames.size());
  for (Canvas* frame : image.frames) {
    Canvas* next = resampleCanvas(g, *frame, m, frame->handleX, frame->handleY, bilinear);
    // Only the new canvases are freed, so the image keeps its old frames.
    if (!next) {
      freeFrames(g, frames);
      return;
    }
    frames.push_back(next);
  }
  replaceFrames(image, std::move(frames));
}
