// Keyed rectangle copies with the per-lane store masks of AVX-512 (on 256-bit registers), for processors
// that have them: a skipped pixel is simply not stored, so rows need neither a read of the destination nor
// a branch per register. pixel_ops.cpp picks these when the processor supports them.
#pragma once
#include <cstdint>

// Whether the routines below are to be used: the processor (and the system) support them, decided once,
// and they have not been turned off.
bool maskedStoresAvailable();
// Turns the routines off (or back on) so that the portable loops can be checked on processors that have
// both.
void allowMaskedStores(bool allowed);

// Copies w x h 32-bit (or 16-bit) pixels top row first, left to right, skipping source pixels whose bits
// under keyMask equal key (already masked). Safe when the destination does not overlap the source or
// starts at or before it.
void copyKeyed32Masked(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h,
                       uint32_t key, uint32_t keyMask);
void copyKeyed16Masked(uint8_t* dst, int dstPitch, const uint8_t* src, int srcPitch, int w, int h,
                       uint32_t key, uint32_t keyMask);
