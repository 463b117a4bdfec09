// An SDL surface over a canvas' own pixels, so SDL's routines can be timed on the same memory.
#pragma once
#include <SDL.h>

#include "gfx/canvas.h"

inline SDL_Surface* viewOf(Canvas& c) {
  const PixelFormat& f = c.format;
  Uint32 fmt = SDL_MasksToPixelFormatEnum(f.depth, f.redMask, f.greenMask, f.blueMask, f.alphaMask);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(c.pixels(), c.width(), c.height(), f.depth, c.rowBytes(), fmt);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}
