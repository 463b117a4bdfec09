// The fast paths of Peek and Poke (see bank_access.h). This file is built without stack realignment:
// nothing here calls anything but the checked forms, and those only as tail calls.
#include "commands/bank/bank_access.h"

#include <cstring>

#include "commands/bank/bank.h"
#include "commands/stream/stream.h"
#include "runtime/kr_error.h"

namespace {

// Whether sizeof(T) bytes at offset lie inside the bank. A bank's size is never negative, so the
// second test also refuses every offset of a bank smaller than T.
template <typename T>
bool fits(const Bank* b, int32_t offset) {
  return offset >= 0 && offset <= b->size - static_cast<int32_t>(sizeof(T));
}

template <typename T>
T load(int32_t bank, int32_t offset) {
  const Bank* b = handleToPointer<Bank>(bank);
  T value{};
  if (fits<T>(b, offset)) std::memcpy(&value, b->data + offset, sizeof(T));
  return value;
}

template <typename T>
void store(int32_t bank, int32_t offset, T value) {
  Bank* b = handleToPointer<Bank>(bank);
  if (fits<T>(b, offset)) std::memcpy(b->data + offset, &value, sizeof(T));
}

}  // namespace

int32_t peekByte(int32_t bank, int32_t offset) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPeekByte(bank, offset);
  return load<uint8_t>(bank, offset);
}
int32_t peekShort(int32_t bank, int32_t offset) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPeekShort(bank, offset);
  return load<uint16_t>(bank, offset);
}
int32_t peekInt(int32_t bank, int32_t offset) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPeekInt(bank, offset);
  return load<int32_t>(bank, offset);
}
float peekFloat(int32_t bank, int32_t offset) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPeekFloat(bank, offset);
  return load<float>(bank, offset);
}
void pokeByte(int32_t bank, int32_t offset, int32_t value) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPokeByte(bank, offset, value);
  store<uint8_t>(bank, offset, static_cast<uint8_t>(value));
}
void pokeShort(int32_t bank, int32_t offset, int32_t value) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPokeShort(bank, offset, value);
  store<uint16_t>(bank, offset, static_cast<uint16_t>(value));
}
void pokeInt(int32_t bank, int32_t offset, int32_t value) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPokeInt(bank, offset, value);
  store<int32_t>(bank, offset, value);
}
void pokeFloat(int32_t bank, int32_t offset, float value) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPokeFloat(bank, offset, value);
  store<float>(bank, offset, value);
}
