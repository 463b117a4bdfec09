// Movies on a display: the frame canvas, the stretch onto a buffer and the set of live movies.
#include "gfx/movie.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/graphics.h"

namespace {

// Nearest-neighbour stretch of the whole of `src` into `dst` at d (inside dst, not empty). Source
// positions step in 16.16 fixed point from the centre of the first pixel, so a 2 × enlargement repeats
// every pixel exactly twice and a copy at the same size is exact.
template <int Bytes>
void stretchRows(const Canvas& src, Canvas& dst, const IRect& d) {
  const int sw = src.width(), sh = src.height();
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(sw) << 16) / dw);
  const uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(sh) << 16) / dh);
  uint32_t fy = stepY / 2;
  for (int r = 0; r < dh; ++r, fy += stepY) {
    const uint8_t* s = src.pixelAddress(0, static_cast<int>(fy >> 16));
    uint8_t* o = dst.pixelAddress(d.left, d.top + r);
    if (dw == sw) {
      std::memcpy(o, s, static_cast<size_t>(dw) * Bytes);
      continue;
    }
    uint32_t fx = stepX / 2;
    for (int k = 0; k < dw; ++k, fx += stepX, o += Bytes) {
      const uint8_t* p = s + (fx >> 16) * Bytes;
      if constexpr (Bytes == 4)
        *reinterpret_cast<uint32_t*>(o) = *reinterpret_cast<const uint32_t*>(p);
      else if constexpr (Bytes == 2)
        *reinterpret_cast<uint16_t*>(o) = *reinterpret_cast<const uint16_t*>(p);
      else
        o[0] = p[0], o[1] = p[1], o[2] = p[2];
    }
  }
}

void stretch(const Canvas& src, Canvas& dst, const IRect& d) {
  switch (dst.format.bytesPerPixel) {
    case 2:
      stretchRows<2>(src, dst, d);
      break;
    case 3:
      stretchRows<3>(src, dst, d);
      break;
    default:
      stretchRows<4>(src, dst, d);
      break;
  }
}

}  // namespace

Movie* createMovie(Graphics& g, std::unique_ptr<MovieFrames> frames) {
  if (!frames) return nullptr;
  const int w = frames->width(), h = frames->height();
  Canvas* canvas = g.createCanvas(w, h, 0);
  if (!canvas) return nullptr;
  // The frame canvas lives in the display's set only for its memory accounting; the movie owns it.
  Movie* m = new Movie;
  m->frameRect = IRect{0, 0, w, h};
  m->width = w;
  m->height = h;
  m->graphics = &g;
  m->frameCanvas = canvas;
  m->frames = std::move(frames);
  g.movies.add(m);
  return m;
}

bool drawMovie(Movie& m, Canvas& buffer, int x, int y, int w, int h) {
  if (!m.playing) return false;
  if (m.frames->takeDueFrame(*m.frameCanvas) == MovieFrames::Due::kEnded) {
    m.playing = false;
    return false;
  }
  // The rectangle is drawn only when it lies wholly inside the buffer (no origin, no viewport, no
  // clipping), as a blit to a surface without a clipper behaves.
  const int64_t right = std::min<int64_t>(int64_t{x} + w, INT32_MAX);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, INT32_MAX);
  const IRect d{x, y, static_cast<int>(right), static_cast<int>(bottom)};
  if (w > 0 && h > 0 && x >= 0 && y >= 0 && right <= buffer.width() && bottom <= buffer.height())
    stretch(*m.frameCanvas, buffer, d);
  buffer.touch();
  if (buffer.mask && w > 0 && h > 0) buffer.updateMask(intersect(d, buffer.rect));
  return true;
}

void closeMovie(Graphics& g, Movie* m) {
  if (!g.movies.remove(m)) return;
  m->frames.reset();  // stops the decoder (and its sound) before the canvas it fills goes
  g.freeCanvas(m->frameCanvas);
  delete m;
}
