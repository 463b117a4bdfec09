// The two argument-check messages of the string commands. The checks are made in every mode.
#pragma once
#include "runtime/kr_error.h"

inline constexpr const char* kMustBePositive = "parameter must be positive";
inline constexpr const char* kMustBeGreaterThanZero = "parameter must be greater than 0";
