// Graphics commands: scaling, resizing, rotating and general 2 × 2 transforms of images, and the filter.
#include <cmath>

#include "commands/graphics/graphics_parts.h"
#include "gfx/canvas.h"
#include "gfx/graphics_state.h"
#include "gfx/image.h"
#include "gfx/image_ops.h"

namespace {

// Applies x' = a·x + c·y, y' = b·x + d·y to every frame of the image.
void transform(int32_t image, float a, float b, float c, float d) {
  Image& target = imageArg(image);
  if (!gfxState.graphics) return;
  const float m[4] = {a, c, b, d};
  transformImage(*gfxState.graphics, target, m, gfxState.tformFilter);
}

void tFormImage(int32_t image, float a, float b, float c, float d) { transform(image, a, b, c, d); }

void scaleImage(int32_t image, float xscale, float yscale) { transform(image, xscale, 0.0f, 0.0f, yscale); }

void resizeImage(int32_t image, float width, float height) {
  const Canvas* frame = verifyImage(image, 0);
  transform(image, width / static_cast<float>(frame->width()), 0.0f, 0.0f,
            height / static_cast<float>(frame->height()));
}

void rotateImage(int32_t image, float angle) {
  // Degrees to radians: the angle times the factor 0.017453292 as written, the product rounded once to
  // single precision. Rounding the factor to single precision first would put t for 90 degrees just above
  // a quarter turn instead of just below it, turning the sign of the cosine and so the size of the result.
  const float t = static_cast<float>(static_cast<double>(angle) * 0.017453292);
  const float cs = std::cos(t), sn = std::sin(t);
  transform(image, cs, sn, -sn, cs);
}

void tFormFilter(int32_t enable) { gfxState.tformFilter = enable != 0; }

}  // namespace

void transformCommands_register(RegisterFn fn) {
  KR_REG(fn, "TFormImage%image#a#b#c#d", tFormImage);
  KR_REG(fn, "ScaleImage%image#xscale#yscale", scaleImage);
  KR_REG(fn, "ResizeImage%image#width#height", resizeImage);
  KR_REG(fn, "RotateImage%image#angle", rotateImage);
  KR_REG(fn, "TFormFilter%enable", tFormFilter);
}
