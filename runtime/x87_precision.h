// Full x87 precision for the length of a scope.
//
// Running programs keep the x87 unit at 24-bit precision. The i386 math library still computes some
// functions (pow, asin, exp...) on the x87 unit and loses accuracy under that setting, so routines
// that call it hold one of these around the call: it switches the precision control to the 64-bit
// mantissa and puts the caller's control word back afterwards, leaving the rounding and exception
// fields alone.
#pragma once
#include <cstdint>

#if defined(__i386__)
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

// Loads the x87 control word.
inline void setX87ControlWord(uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }
// Resets the x87 unit after compiled code was abandoned mid-calculation, keeping its control word.
inline void resetX87() {
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  asm volatile("fninit");
  asm volatile("fldcw %0" : : "m"(cw));
}
#else
// Elsewhere neither compiled code nor the math library uses the x87 unit: nothing to switch or reset.
inline void setX87ControlWord(uint16_t) {}
inline void resetX87() {}
class FullX87Precision {
 public:
  FullX87Precision() {}
  ~FullX87Precision() {}
  FullX87Precision(const FullX87Precision&) = delete;
  FullX87Precision& operator=(const FullX87Precision&) = delete;
};
#endif
