// Keyed rectangle copies on 256-bit AVX2 registers, for processors that have AVX2 but not the AVX-512
// store masks (most of today's desktop processors): eight 32-bit or sixteen 16-bit pixels per register,
// twice the SSE2 loop's width. pixel_ops.cpp picks these when the processor supports them.
#pragma once
#include <cstdint>

// Whether the routines below are to be used: the processor (and the system) support AVX2, decided once,
// and they have not been turned off.
bool wideKeyedRowsAvailable();
// Turns the routines off (or back on) so that the SSE2 loops can be checked on processors that have both.
void allowWideKeyedRows(bool allowed);

// Copies w x h 32-bit (or 16-bit) pixels top row first, left to right, skipping source pixels whose bits
// under keyMask equal key (already masked). Safe when the destination does not overlap the source or
// starts at or before it.
void copyKeyed32Wide(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h, uint32_t key,
                     uint32_t keyMask);
void copyKeyed16Wide(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h, uint32_t key,
                     uint32_t keyMask);
