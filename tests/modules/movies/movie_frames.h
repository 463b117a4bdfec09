/* Reading the movie fixtures back (tests/movies/make_fixtures.py): a frame's number from the five cells
 * across its top half, and whether a pixel is the red or the blue of its bottom half. */
#ifndef MOVIE_FRAMES_H
#define MOVIE_FRAMES_H
#include "kr.h"

static int bright(int argb) { return (((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255)) / 3 > 128; }
static int isRed(int argb) {
  return ((argb >> 16) & 255) > 150 && (argb & 255) < 100 && ((argb >> 8) & 255) < 100;
}
static int isBlue(int argb) {
  return (argb & 255) > 150 && ((argb >> 16) & 255) < 100 && ((argb >> 8) & 255) < 100;
}

/* The number of the frame drawn at (x, y) stretched by `scale`; -1 when the bottom half is not red and
 * blue there (no frame drawn). */
static int frameNumberAt(int x, int y, int scale) {
  int n = 0, k;
  if (!isRed(_freadpixel(x + 40 * scale, y + 90 * scale, 0)) ||
      !isBlue(_freadpixel(x + 120 * scale, y + 90 * scale, 0)))
    return -1;
  for (k = 0; k < 5; ++k) n = n * 2 + bright(_freadpixel(x + (32 * k + 16) * scale, y + 30 * scale, 0));
  return n;
}
#endif
