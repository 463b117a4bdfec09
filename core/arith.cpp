// Integer and float arithmetic helpers that compiled code calls instead of inlining.
#include <cmath>
#include <csignal>

#include "core/core_routines.h"
#include "runtime/x87_precision.h"

int32_t krAbs(int32_t v) noexcept { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }

int32_t krSgn(int32_t v) noexcept { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The remainder comes from the processor's own division, so a zero divisor raises the divide fault
// that the run-time reports as "Integer divide by zero". A divisor of -1 always leaves remainder 0;
// it is answered directly because the smallest integer divided by -1 would fault as an overflow.
int32_t krMod(int32_t a, int32_t b) noexcept {
  if (b == -1) return 0;
#if !defined(__i386__) && !defined(__x86_64__)
  // Processors whose division does not fault on zero raise the same signal themselves.
  if (b == 0) raise(SIGFPE);
  return a % b;
#else
  int32_t quotient, remainder;
  asm volatile("cltd\n\tidivl %[divisor]"
               : "=a"(quotient), "=&d"(remainder)
               : "a"(a), [divisor] "r"(b)
               : "cc");
  return remainder;
#endif
}

float krFAbs(float v) noexcept { return v >= 0 ? v : -v; }

float krFSgn(float v) noexcept { return v > 0 ? 1.0f : v == 0 ? 0.0f : -1.0f; }

// Both are computed in double precision by the math library, which works on the x87 unit: they run at
// its full precision rather than at the 24 bits set for compiled code.
float krFMod(float a, float b) noexcept {
  FullX87Precision full;
  return static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(b)));
}

float krFPow(float a, float b) noexcept {
  FullX87Precision full;
  return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
}
