// The fixed start of every generated C file: the value types, the run-time's helper routines and the
// small inline pieces that compiled statements use (checked field, element and vector access, integer
// division that faults on zero, rounding float to integer as the FPU does).
#pragma once

namespace basic {

extern const char kCPrelude[];

}  // namespace basic
