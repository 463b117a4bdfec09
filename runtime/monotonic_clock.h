// The run-time's millisecond clock: a monotonic clock (unaffected by changes of the wall-clock time)
// counted in milliseconds. MilliSecs shows it as a 32-bit number that wraps after 2^32 ms; waits use
// the 64-bit count so that they never see a wrap.
#pragma once
#include <cstdint>

// Milliseconds of the monotonic clock, full width.
uint64_t monotonicMillis64();

// The same count cut to 32 bits: wraps at 2^32.
inline uint32_t monotonicMillis() { return static_cast<uint32_t>(monotonicMillis64()); }
