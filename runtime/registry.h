// Registration of the run-time's symbols: every command, helper routine and data symbol that compiled
// code can reference is announced once per walk through a RegisterFn.
#pragma once
#include <cstdint>

#include "runtime/symbol_registry.h"
#include "runtime/thunk.h"

using RegisterFn = void (*)(const char* declaration, uintptr_t address);

// The registration root: system commands, debug hooks, then every module in the fixed order.
void runtime_register(RegisterFn fn);

// Address of the data word or routine as compiled code sees it (a 32-bit value in the i386 build).
inline uintptr_t symAddress(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Registers a routine through its thunk: `KR_REG(fn, "%KeyDown%key", keyDown);`
#define KR_REG(fn, decl, handler) (fn)((decl), ::thunkAddress<&(handler)>())
