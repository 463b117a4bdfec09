// Geometry and the bilinear blend of the resampling routine.
#include "gfx/resample_plan.h"

#include <algorithm>

namespace {
// Bound on result sides and offsets: keeps the float-to-int conversions defined. Canvas creation decides
// what can actually be allocated.
constexpr float kMaxSide = 1 << 30;
}  // namespace

// Inverts the matrix into the plan, then bounds the four source corners, relative to the handle,
// under the forward matrix and rounds that box outward to whole pixels.
bool planResample(int w, int h, const float m[4], int hx, int hy, ResamplePlan& plan) {
  const float det = m[0] * m[3] - m[1] * m[2];
  // A zero or non-finite determinant has no inverse, e.g. m = {2, 4, 1, 2} gives 2·2 − 4·1 = 0.
  if (det == 0.0f || !std::isfinite(det)) return false;
  const float inv = 1.0f / det;
  plan.n0 = inv * m[3];
  plan.n1 = -inv * m[1];
  plan.n2 = -inv * m[2];
  plan.n3 = inv * m[0];
  // A finite but tiny determinant can still make 1/det or its products overflow to infinity, so
  // each inverse entry is checked.
  if (!std::isfinite(plan.n0) || !std::isfinite(plan.n1) || !std::isfinite(plan.n2) ||
      !std::isfinite(plan.n3))
    return false;

  const float cx[4] = {static_cast<float>(-hx), static_cast<float>(w - hx), static_cast<float>(w - hx),
                       static_cast<float>(-hx)};
  const float cy[4] = {static_cast<float>(-hy), static_cast<float>(-hy), static_cast<float>(h - hy),
                       static_cast<float>(h - hy)};
  float loX = 0, hiX = 0, loY = 0, hiY = 0;
  for (int i = 0; i < 4; ++i) {
    const float x = m[0] * cx[i] + m[1] * cy[i];
    const float y = m[2] * cx[i] + m[3] * cy[i];
    if (i == 0 || x < loX) loX = x;
    if (i == 0 || x > hiX) hiX = x;
    if (i == 0 || y < loY) loY = y;
    if (i == 0 || y > hiY) hiY = y;
  }
  // Example: identity matrix, w = 3, h = 2, handle (1, 1): corners span x −1..2 and y −1..1, so
  // minX = −1, width 3, height 2, handleX 1.
  const float minX = std::floor(loX), minY = std::floor(loY);
  const float maxX = std::ceil(hiX), maxY = std::ceil(hiY);
  const float spanX = maxX - minX, spanY = maxY - minY;
  // Written as negated comparisons so that a NaN span, for which every comparison is false, is
  // rejected too.
  if (!(spanX >= 1.0f && spanY >= 1.0f && spanX <= kMaxSide && spanY <= kMaxSide)) return false;
  if (!(std::fabs(minX) <= kMaxSide && std::fabs(minY) <= kMaxSide)) return false;
  plan.minX = minX;
  plan.minY = minY;
  plan.width = static_cast<int>(spanX);
  plan.height = static_cast<int>(spanY);
  plan.handleX = static_cast<int>(-minX);
  plan.handleY = static_cast<int>(-minY);
  return true;
}

uint32_t bilinearBlend(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float ax, float ay) {
  const float bx = 1.0f - ax, by = 1.0f - ay;
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const float c00 = static_cast<float>((p00 >> shift) & 0xFF),
                c10 = static_cast<float>((p10 >> shift) & 0xFF);
    const float c01 = static_cast<float>((p01 >> shift) & 0xFF),
                c11 = static_cast<float>((p11 >> shift) & 0xFF);
    // Evaluated term by term, left to right, as p00·(1 − ax)·(1 − ay) + p10·ax·(1 − ay) + ...
    const float value = c00 * bx * by + c10 * ax * by + c01 * bx * ay + c11 * ax * ay;
    // Each channel value is non-negative, so adding 0.5 and truncating rounds half up; the top
    // byte is never set.
    out |= static_cast<uint32_t>(static_cast<int>(value + 0.5f)) << shift;
  }
  return out;
}
