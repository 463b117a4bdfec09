// Graphics commands: buffer locks, pixel access, CopyRect, LoadBuffer and SaveBuffer.
#include <cmath>

#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "files/path_resolve.h"
#include "gfx/bmp_writer.h"
#include "gfx/graphics_state.h"
#include "gfx/picture_loader.h"
#include "gfx/resample_plan.h"

namespace {

// A buffer handle that bufferArg turns into null makes LockBuffer, like every command here, do
// nothing instead of failing.
void lockBuffer(int32_t buffer) {
  if (Canvas* c = bufferArg(buffer)) c->lock();
}

void unlockBuffer(int32_t buffer) {
  if (Canvas* c = bufferArg(buffer)) c->unlock();
}

// Gives 0 for a refused buffer; the pixel's 32 bits come back as a signed int, so an opaque pixel
// such as 0xFF000000 reads as -16777216.
int32_t readPixel(int32_t x, int32_t y, int32_t buffer) {
  Canvas* c = bufferArg(buffer);
  return c ? static_cast<int32_t>(c->readPixel(x, y)) : 0;
}

void writePixel(int32_t x, int32_t y, int32_t argb, int32_t buffer) {
  if (Canvas* c = bufferArg(buffer)) c->writePixel(x, y, static_cast<uint32_t>(argb));
}

// Both buffers are resolved before anything is copied, so a refused source or destination leaves
// the destination untouched; Canvas::copyPixel takes the destination point first.
void copyPixel(int32_t sx, int32_t sy, int32_t source, int32_t dx, int32_t dy, int32_t dest) {
  Canvas* s = bufferArg(source);
  Canvas* d = bufferArg(dest);
  if (s && d) d->copyPixel(dx, dy, *s, sx, sy);
}

// Registered without a thunk: a bad buffer leaves the compiled code directly.
void copyPixelFast(int32_t sx, int32_t sy, int32_t source, int32_t dx, int32_t dy, int32_t dest) noexcept {
  Canvas* s = fastBufferArg(source);
  Canvas* d = fastBufferArg(dest);
  if (s && d) d->copyPixelFast(dx, dy, *s, sx, sy);
}

void copyRect(int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx, int32_t dy, int32_t source,
              int32_t dest) {
  Canvas* s = bufferArg(source);
  Canvas* d = bufferArg(dest);
  if (s && d) d->blit(dx, dy, *s, sx, sy, width, height, true);
}

// Returns 1 only when the buffer, the graphics, the picture, the resample plan and the scaled
// canvas all exist; every failure after loading frees the picture first. Example: a 640x480 buffer
// and a 320x240 picture give the scale m = {2, 0, 0, 2}.
int32_t loadBuffer(int32_t buffer, StringObject* file) {
  StrArg name(file);
  Canvas* c = bufferArg(buffer);
  Graphics* g = gfxState.graphics;
  if (!c || !g) return 0;
  Canvas* picture = loadPictureCanvas(*g, name.c_str(), 0);
  if (!picture) return 0;
  // Scale the picture to the buffer's size (bilinear when TFormFilter is on), then copy it solid at
  // (0, 0): the buffer's origin does not move the picture, its viewport clips as usual.
  const float m[4] = {static_cast<float>(c->width()) / static_cast<float>(picture->width()), 0.0f, 0.0f,
                      static_cast<float>(c->height()) / static_cast<float>(picture->height())};
  ResamplePlan plan;
  Canvas* scaled = nullptr;
  if (planResample(picture->width(), picture->height(), m, 0, 0, plan))
    scaled = g->createCanvas(plan.width, plan.height, 0, false);
  if (!scaled) {
    g->freeCanvas(picture);
    return 0;
  }
  // Both canvases stay locked for the whole resample, whose reader and writer lambdas touch their
  // pixels directly.
  picture->lock();
  scaled->lock();
  runResample(
      plan, 0, 0, gfxState.tformFilter, [&](int x, int y) { return picture->readPixel(x, y); },
      [&](int k, int r, uint32_t argb) { scaled->writePixelFast(k, r, argb); });
  scaled->unlock();
  picture->unlock();
  // The picture is freed as soon as its pixels have been resampled; only the scaled copy is
  // blitted.
  g->freeCanvas(picture);
  // The origin is saved and cleared so the blit at (0, 0) lands at the buffer's top-left corner,
  // then restored so the program's origin survives LoadBuffer.
  int ox = c->originX, oy = c->originY;
  c->setOrigin(0, 0);
  c->blit(0, 0, *scaled, 0, 0, scaled->width(), scaled->height(), true);
  c->setOrigin(ox, oy);
  g->freeCanvas(scaled);
  return 1;
}

// The name goes through resolvePath before saveBMP; the result is 1 only when the buffer exists
// and the write succeeds.
int32_t saveBuffer(int32_t buffer, StringObject* file) {
  StrArg name(file);
  Canvas* c = bufferArg(buffer);
  return c && saveBMP(*c, resolvePath(name.view()).c_str()) ? 1 : 0;
}

}  // namespace

void canvasCommands_register(RegisterFn fn) {
  // Each buffer=0 lets the program omit the buffer, which then reaches bufferArg as 0.
  KR_REG(fn, "LockBuffer%buffer=0", lockBuffer);
  KR_REG(fn, "UnlockBuffer%buffer=0", unlockBuffer);
  KR_REG(fn, "%ReadPixel%x%y%buffer=0", readPixel);
  KR_REG(fn, "WritePixel%x%y%argb%buffer=0", writePixel);
  KR_REG(fn, "%ReadPixelFast%x%y%buffer=0", readPixelFast);
  KR_REG(fn, "WritePixelFast%x%y%argb%buffer=0", writePixelFast);
  KR_REG(fn, "CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0", copyPixel);
  KR_REG(fn, "CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0", copyPixelFast);
  KR_REG(fn, "CopyRect%source_x%source_y%width%height%dest_x%dest_y%src_buffer=0%dest_buffer=0", copyRect);
  KR_REG(fn, "%LoadBuffer%buffer$bmpfile", loadBuffer);
  KR_REG(fn, "%SaveBuffer%buffer$bmpfile", saveBuffer);
}
