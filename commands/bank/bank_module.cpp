// The bank module: banks, their typed little-endian access, transfers to streams, and CallDLL.
//
// Every access is bounded by the bank: in debug mode a range outside it (a negative offset or count
// included) is the run-time error "Offset out of range"; outside debug mode such an access is refused
// (a Peek gives 0, a Poke or copy does nothing, ReadBytes and WriteBytes move 0 bytes). A handle that
// names no live bank is the run-time error "krBank does not exist" in every mode; FreeBank ignores it.
//
// Peek and Poke are the hottest bank commands: their fast paths are in bank_access.cpp, registered
// without a thunk (noexcept); their checked forms here report debug-mode errors by leaving the
// compiled code directly, as a thunk does after a krEx.
#include <cstring>

#include "commands/bank/bank.h"
#include "commands/bank/bank_access.h"
#include "core/strings.h"
#include "platform/platform_runtime.h"
#include "runtime/handle_registry.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/stream.h"

HandleRegistry<Bank> liveBanks;

namespace {

Bank* bankArg(int32_t handle) { return liveBanks.checked(handle, "krBank does not exist"); }

// The bank behind `handle` when `count` bytes at `offset` lie inside it; null for a refused access.
Bank* rangeArg(int32_t handle, int32_t offset, int32_t count) {
  Bank* b = bankArg(handle);
  if (b->contains(offset, count)) return b;
  if (debugMode) raiseError("Offset out of range");
  return nullptr;
}

// The address of `width` bytes at `offset` after the checks of the checked forms, which the fast paths
// call in debug mode and for a handle that names no bank.
uint8_t* checkedAccess(int32_t handle, int32_t offset, int32_t width) noexcept {
  Bank* b = liveBanks.find(handle);
  if (!b) raiseErrorDirect("krBank does not exist");
  if (!b->contains(offset, width)) raiseErrorDirect("Offset out of range");
  return b->data + offset;
}

template <typename T>
T checkedPeek(int32_t bank, int32_t offset) noexcept {
  T value;
  std::memcpy(&value, checkedAccess(bank, offset, sizeof(T)), sizeof(T));
  return value;
}

template <typename T>
void checkedPoke(int32_t bank, int32_t offset, T value) noexcept {
  std::memcpy(checkedAccess(bank, offset, sizeof(T)), &value, sizeof(T));
}

int32_t createBank(int32_t size) {
  Bank* b = new Bank(size);
  try {
    return liveBanks.add(b);
  } catch (...) {
    delete b;
    throw;
  }
}

// A handle that names no live bank is ignored, in every mode.
void freeBank(int32_t handle) {
  Bank* b = liveBanks.find(handle);
  if (liveBanks.remove(b)) delete b;
}

int32_t bankSize(int32_t bank) { return bankArg(bank)->size; }

// The view of a bank that compiled code holds through a loop which cannot free it, to peek and poke
// inside the bank without a call. In debug mode and for a handle that names no bank it is a view that
// holds no byte (its size is below 0), so every access goes to the commands, which check and report.
BankView* bankView(int32_t bank) noexcept {
  static BankView nothing{nullptr, -1, 0};
  BankView* view = debugMode ? nullptr : liveBanks.find(bank);
  return view ? view : &nothing;
}
void resizeBank(int32_t bank, int32_t size) { bankArg(bank)->resize(size); }

void copyBank(int32_t srcBank, int32_t srcOffset, int32_t destBank, int32_t destOffset, int32_t count) {
  Bank* src = rangeArg(srcBank, srcOffset, count);
  Bank* dest = rangeArg(destBank, destOffset, count);
  if (src && dest) std::memmove(dest->data + destOffset, src->data + srcOffset, static_cast<size_t>(count));
}

int32_t readBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count) {
  Bank* b = rangeArg(bank, offset, count);
  Stream* s = streamArg(stream);
  return b && count > 0 ? s->read(b->data + offset, count) : 0;
}

int32_t writeBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count) {
  Bank* b = rangeArg(bank, offset, count);
  Stream* s = streamArg(stream);
  return b && count > 0 ? s->write(b->data + offset, count) : 0;
}

int32_t callDLL(StringObject* library, StringObject* function, int32_t inBank, int32_t outBank) {
  StrArg lib(library), fn(function);
  Bank* in = inBank ? bankArg(inBank) : nullptr;
  Bank* out = outBank ? bankArg(outBank) : nullptr;
  return currentPlatform->callDll(lib.view(), fn.view(), in ? in->data : nullptr, in ? in->size : 0,
                                  out ? out->data : nullptr, out ? out->size : 0);
}

}  // namespace

int32_t checkedPeekByte(int32_t bank, int32_t offset) noexcept { return checkedPeek<uint8_t>(bank, offset); }
int32_t checkedPeekShort(int32_t bank, int32_t offset) noexcept {
  return checkedPeek<uint16_t>(bank, offset);
}
int32_t checkedPeekInt(int32_t bank, int32_t offset) noexcept { return checkedPeek<int32_t>(bank, offset); }
float checkedPeekFloat(int32_t bank, int32_t offset) noexcept { return checkedPeek<float>(bank, offset); }
void checkedPokeByte(int32_t bank, int32_t offset, int32_t value) noexcept {
  checkedPoke<uint8_t>(bank, offset, static_cast<uint8_t>(value));
}
void checkedPokeShort(int32_t bank, int32_t offset, int32_t value) noexcept {
  checkedPoke<uint16_t>(bank, offset, static_cast<uint16_t>(value));
}
void checkedPokeInt(int32_t bank, int32_t offset, int32_t value) noexcept {
  checkedPoke<int32_t>(bank, offset, value);
}
void checkedPokeFloat(int32_t bank, int32_t offset, float value) noexcept {
  checkedPoke<float>(bank, offset, value);
}

void bank_register(RegisterFn fn) {
  KR_REG(fn, "%CreateBank%size=0", createBank);
  KR_REG(fn, "FreeBank%bank", freeBank);
  KR_REG(fn, "%BankSize%bank", bankSize);
  KR_REG(fn, "ResizeBank%bank%size", resizeBank);
  KR_REG(fn, "CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", copyBank);
  KR_REG(fn, "%PeekByte%bank%offset", peekByte);
  KR_REG(fn, "%PeekShort%bank%offset", peekShort);
  KR_REG(fn, "%PeekInt%bank%offset", peekInt);
  KR_REG(fn, "#PeekFloat%bank%offset", peekFloat);
  KR_REG(fn, "PokeByte%bank%offset%value", pokeByte);
  KR_REG(fn, "PokeShort%bank%offset%value", pokeShort);
  KR_REG(fn, "PokeInt%bank%offset%value", pokeInt);
  KR_REG(fn, "PokeFloat%bank%offset#value", pokeFloat);
  KR_REG(fn, "%ReadBytes%bank%file%offset%count", readBytes);
  KR_REG(fn, "%WriteBytes%bank%file%offset%count", writeBytes);
  KR_REG(fn, "%CallDLL$dll_name$func_name%in_bank=0%out_bank=0", callDLL);
  // Compiled loops' inline Peek and Poke: after the commands, so that their order stays as it was.
  KR_REG(fn, "_krBankView", bankView);
}

bool bank_create() { return true; }

void bank_destroy() {
  liveBanks.clear([](Bank* b) { delete b; });
}
