// Calling compiled code without trusting it to keep the calling convention.
#pragma once

// Calls `code`. On i386 it returns with EBX, ESI, EDI, EBP and ESP as they were before the call, whatever the
// code left in them, and the direction flag clear. A module whose code is damaged (a flipped
// instruction, a `ret 4` where a plain `ret` belongs) then cannot break the run-time frame it returns
// into.
extern "C" void krCallPreservingRegisters(void (*code)());
