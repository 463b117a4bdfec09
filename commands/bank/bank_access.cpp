// The fast paths of Peek and Poke (see bank_access.h). This file is built without stack realignment:
// nothing here calls anything but the checked forms, and those only as tail calls.
#include "commands/bank/bank_access.h"

#include <cstring>

#include "commands/bank/bank.h"
#include "runtime/kr_error.h"
#include "runtime/stream.h"

namespace {

// Whether sizeof(T) bytes at offset lie inside the bank. A bank's size is never negative, so the
// second test also refuses every offset of a bank smaller than T.
template <typename T>
bool fits(const Bank* b, int32_t offset) {
  return offset >= 0 && offset <= b->size - static_cast<int32_t>(sizeof(T));
}

// Outside debug mode the access itself; in debug mode, and for a handle that names no bank, the checked
// form, as a tail call.
template <typename T, typename R, R (*checked)(int32_t, int32_t) noexcept>
R peek(int32_t bank, int32_t offset) {
  const Bank* b = liveBanks.find(bank);
  if (debugMode || !b) [[unlikely]]
    return checked(bank, offset);
  T value{};
  if (fits<T>(b, offset)) std::memcpy(&value, b->data + offset, sizeof(T));
  return value;
}

template <typename T, typename V, void (*checked)(int32_t, int32_t, V) noexcept>
void poke(int32_t bank, int32_t offset, V value) {
  Bank* b = liveBanks.find(bank);
  if (debugMode || !b) [[unlikely]]
    return checked(bank, offset, value);
  T stored = static_cast<T>(value);
  if (fits<T>(b, offset)) std::memcpy(b->data + offset, &stored, sizeof(T));
}

}  // namespace

int32_t peekByte(int32_t bank, int32_t offset) noexcept {
  return peek<uint8_t, int32_t, checkedPeekByte>(bank, offset);
}
int32_t peekShort(int32_t bank, int32_t offset) noexcept {
  return peek<uint16_t, int32_t, checkedPeekShort>(bank, offset);
}
int32_t peekInt(int32_t bank, int32_t offset) noexcept {
  return peek<int32_t, int32_t, checkedPeekInt>(bank, offset);
}
float peekFloat(int32_t bank, int32_t offset) noexcept {
  return peek<float, float, checkedPeekFloat>(bank, offset);
}
void pokeByte(int32_t bank, int32_t offset, int32_t value) noexcept {
  poke<uint8_t, int32_t, checkedPokeByte>(bank, offset, value);
}
void pokeShort(int32_t bank, int32_t offset, int32_t value) noexcept {
  poke<uint16_t, int32_t, checkedPokeShort>(bank, offset, value);
}
void pokeInt(int32_t bank, int32_t offset, int32_t value) noexcept {
  poke<int32_t, int32_t, checkedPokeInt>(bank, offset, value);
}
void pokeFloat(int32_t bank, int32_t offset, float value) noexcept {
  poke<float, float, checkedPokeFloat>(bank, offset, value);
}
