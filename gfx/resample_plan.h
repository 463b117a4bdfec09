// Inverse-mapping resampling of a picture through a 2 × 2 matrix about a handle point.
//
// The matrix (m0, m1, m2, m3) maps a point (x, y) relative to the handle to (m0·x + m1·y, m2·x + m3·y).
// Each destination pixel centre is mapped back through the inverse matrix and sampled from the source,
// nearest or bilinear. All arithmetic is single precision, stepped exactly as below, so results are
// reproducible to the pixel.
#pragma once
#include <cmath>
#include <cstdint>

struct ResamplePlan {
  int width = 0, height = 0;             // size of the result
  int handleX = 0, handleY = 0;          // handle of the result: where the source's handle point lands
  float minX = 0, minY = 0;              // top-left of the result relative to the handle
  float n0 = 0, n1 = 0, n2 = 0, n3 = 0;  // inverse matrix
};

// Plans the result of mapping a w × h source about (hx, hy). False when the matrix is singular or the
// result has no pixels or a size that no canvas can have (non-finite or beyond the 32-bit range).
bool planResample(int w, int h, const float m[4], int hx, int hy, ResamplePlan& plan);

// Bilinear blend of four ARGB pixels at fractions (ax, ay); per channel, rounded half up; alpha 0.
uint32_t bilinearBlend(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float ax, float ay);

// Fills the plan's width × height result: write(k, r, argb) for every pixel, reading the source through
// read(x, y) (which must answer any coordinates, outside ones included). Source coordinates are the
// sample position plus the handle.
template <class Read, class Write>
void runResample(const ResamplePlan& plan, int hx, int hy, bool bilinear, Read&& read, Write&& write) {
  const float fhx = static_cast<float>(hx), fhy = static_cast<float>(hy);
  float py = plan.minY + 0.5f;
  for (int r = 0; r < plan.height; ++r, py += 1.0f) {
    float px = plan.minX + 0.5f;
    for (int k = 0; k < plan.width; ++k, px += 1.0f) {
      const float u = plan.n0 * px + plan.n1 * py;
      const float v = plan.n2 * px + plan.n3 * py;
      const float fx = u + fhx, fy = v + fhy;
      uint32_t argb;
      if (!bilinear) {
        argb = read(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
      } else {
        const float sx = fx - 0.5f, sy = fy - 0.5f;
        const float x0f = std::floor(sx), y0f = std::floor(sy);
        const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
        argb = bilinearBlend(read(x0, y0), read(x0 + 1, y0), read(x0, y0 + 1), read(x0 + 1, y0 + 1), sx - x0f,
                             sy - y0f);
      }
      write(k, r, argb);
    }
  }
}
