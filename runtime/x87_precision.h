// Full x87 precision for the length of a scope.
//
// Running programs keep the x87 unit at 24-bit precision. The i386 math library still computes some
// functions (pow, asin, exp...) on the x87 unit and loses accuracy under that setting, so routines
// that call it hold one of these around the call: it switches the precision control to the 64-bit
// mantissa and puts the caller's control word back afterwards, leaving the rounding and exception
// fields alone.
#pragma once
#include <cstdint>

class FullX87Precision {
 public:
  FullX87Precision() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    uint16_t full = static_cast<uint16_t>(saved_ | 0x0300);  // precision control: 64-bit mantissa
    asm volatile("fldcw %0" : : "m"(full));
  }
  ~FullX87Precision() { asm volatile("fldcw %0" : : "m"(saved_)); }
  FullX87Precision(const FullX87Precision&) = delete;
  FullX87Precision& operator=(const FullX87Precision&) = delete;

 private:
  uint16_t saved_;
};
