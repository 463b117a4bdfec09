// The hot loops of the graphics subsystem: rectangle fills and copies on raw pixel memory, one routine per
// pixel size (2, 3 or 4 bytes). Every command that fills or copies pixels goes through these.
// Nothing here allocates.
#pragma once
#include <cstdint>

// Fills w x h pixels (w, h > 0) starting at dst with the packed value.
void fillPixels(uint8_t* dst, int pitch, int bytesPerPixel, int w, int h, uint32_t packed);

// Copies w x h pixels. Source and destination may overlap (the same buffer): the copy is then done in the
// order that reads every source pixel before it is overwritten.
void copyPixels(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int bytesPerPixel, int w,
                int h);

// The same, skipping source pixels whose bits under keyMask equal key (the source colour key).
void copyPixelsKeyed(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int bytesPerPixel, int w,
                     int h, uint32_t key, uint32_t keyMask);

// Converts w x h 16-bit 5-6-5 pixels to 32-bit X8R8G8B8 with the X byte set (0xFF), each channel widened
// the way SDL's converter widens it (red and blue v × 255 / 31 rounded down; green as the sum of its
// two bytes' parts, each widened so), so that a frame presented either way shows the same pixels.
void convert565ToXrgb32(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h);
