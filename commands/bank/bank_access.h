// Peek and Poke: the typed little-endian bank accesses, the hottest bank commands.
//
// Compiled code calls them directly (they are noexcept, so no thunk stands between). Their fast path
// lives in its own file, built without stack realignment, so that it needs no stack frame at all; in
// debug mode, and for a handle that names no bank in every mode, it hands over, as a tail call, to the
// checked form of the same command, which checks the handle and the range and leaves the compiled code
// with the run-time error when either is wrong. Outside debug mode an access outside the bank is
// refused: a Peek gives 0, a Poke does nothing.
#pragma once
#include <cstdint>

#define KR_BANK_HIDDEN __attribute__((visibility("hidden")))

KR_BANK_HIDDEN int32_t peekByte(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN int32_t peekShort(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN int32_t peekInt(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN float peekFloat(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN void pokeByte(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void pokeShort(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void pokeInt(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void pokeFloat(int32_t bank, int32_t offset, float value) noexcept;

// The checked forms (defined beside the list of live banks).
KR_BANK_HIDDEN int32_t checkedPeekByte(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN int32_t checkedPeekShort(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN int32_t checkedPeekInt(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN float checkedPeekFloat(int32_t bank, int32_t offset) noexcept;
KR_BANK_HIDDEN void checkedPokeByte(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void checkedPokeShort(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void checkedPokeInt(int32_t bank, int32_t offset, int32_t value) noexcept;
KR_BANK_HIDDEN void checkedPokeFloat(int32_t bank, int32_t offset, float value) noexcept;
