// Native programs: what `krandle compile` makes in a native build. A program is a shared object for the
// host's own architecture that needs nothing from elsewhere: every run-time routine it calls goes
// through its link table, a list of link names (__krLinkNames: each ended by a NUL, the list by an empty
// name) and of the function pointers that stand for them (__krLinkSlots, null-terminated, in the same
// order). Loading opens the object from memory and fills every pointer from the registry's link table
// before the program starts; its entry is `main`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/linker.h"

// Whether the bytes are a shared object for this process's architecture (an ELF header of the right
// class, byte order, machine and type, and no interpreter: an executable is not a program); anything
// else is not a native program.
bool isNativeProgram(const uint8_t* data, size_t size);

// Loads a native program and fills its link table. Ok with the entry; MissingSymbol with the first name
// the registry lacks; Malformed (with the reason) when the object cannot be loaded or has no link table
// or entry. The object stays loaded until the process exits.
LinkResult loadNativeProgram(const uint8_t* data, size_t size, const LinkTable& runtimeTable);

// The debug names of a program compiled with --debug (the bytes of its __DEBUGNAMES), or empty. Looked
// up in the native program loaded last.
std::string nativeDebugNames();
// The address of a symbol of the native program loaded last (and its size, 0 when unknown), or null.
const void* nativeProgramSymbol(const char* name, size_t& size);
