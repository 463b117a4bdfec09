// The support object `krandle build` links into every module (tools/krandle/support/module_support.c,
// compiled for i386 at build time): memcpy, memset, memmove, memcmp and the 64-bit division and shift
// helpers that GCC calls on its own, all weak.
#pragma once
#include <cstddef>

extern const unsigned char kModuleSupportObject[];
extern const size_t kModuleSupportObjectSize;
