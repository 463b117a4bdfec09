// The bank module: banks, their typed little-endian access, transfers to streams, and CallDLL.
//
// Every access is bounded by the bank: in debug mode a range outside it (a negative offset or count
// included) is the run-time error "Offset out of range"; outside debug mode such an access is refused
// (a Peek gives 0, a Poke or copy does nothing, ReadBytes and WriteBytes move 0 bytes). Handles are
// checked in debug mode only.
//
// Peek and Poke are the hottest bank commands, so they are registered without a thunk (noexcept) and
// report their debug-mode errors by leaving the compiled code directly, as a thunk does after a krEx.
#include <cstring>
#include <set>

#include "commands/bank/bank.h"
#include "commands/stream/stream.h"
#include "core/strings.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/thunk.h"

namespace {

std::set<Bank*> liveBanks;

Bank* bankArg(int32_t handle) {
  Bank* b = handleToPointer<Bank>(handle);
  if (debugMode && !liveBanks.count(b)) raiseError("krBank does not exist");
  return b;
}

// The bank behind `handle` when `count` bytes at `offset` lie inside it; null for a refused access.
Bank* rangeArg(int32_t handle, int32_t offset, int32_t count) {
  Bank* b = bankArg(handle);
  if (b->contains(offset, count)) return b;
  if (debugMode) raiseError("Offset out of range");
  return nullptr;
}

[[noreturn, gnu::cold, gnu::noinline]] void failAccess(const char* message) noexcept {
  if (currentPlatform) currentPlatform->runtimeError(message);
  leaveCompiledCode(ThunkExit::KrEx, message);
}

// The address of `width` bytes at `offset` after the debug-mode checks.
uint8_t* checkedAccess(int32_t handle, int32_t offset, int32_t width) noexcept {
  Bank* b = handleToPointer<Bank>(handle);
  if (!liveBanks.count(b)) failAccess("krBank does not exist");
  if (!b->contains(offset, width)) failAccess("Offset out of range");
  return b->data + offset;
}

template <typename T>
[[gnu::noinline]] T checkedPeek(int32_t bank, int32_t offset) noexcept {
  T value;
  std::memcpy(&value, checkedAccess(bank, offset, sizeof(T)), sizeof(T));
  return value;
}

template <typename T>
[[gnu::noinline]] void checkedPoke(int32_t bank, int32_t offset, T value) noexcept {
  std::memcpy(checkedAccess(bank, offset, sizeof(T)), &value, sizeof(T));
}

// The fast path calls nothing, so it needs no stack frame: debug mode goes to the checked copy.
template <typename T>
T peek(int32_t bank, int32_t offset) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPeek<T>(bank, offset);
  const Bank* b = handleToPointer<Bank>(bank);
  T value{};
  if (b->contains(offset, sizeof(T))) std::memcpy(&value, b->data + offset, sizeof(T));
  return value;
}

template <typename T>
void poke(int32_t bank, int32_t offset, T value) noexcept {
  if (debugMode) [[unlikely]]
    return checkedPoke<T>(bank, offset, value);
  Bank* b = handleToPointer<Bank>(bank);
  if (b->contains(offset, sizeof(T))) std::memcpy(b->data + offset, &value, sizeof(T));
}

int32_t createBank(int32_t size) {
  Bank* b = new Bank(size);
  liveBanks.insert(b);
  return pointerToHandle(b);
}

void freeBank(int32_t handle) {
  Bank* b = handleToPointer<Bank>(handle);
  if (liveBanks.erase(b)) delete b;
}

int32_t bankSize(int32_t bank) { return bankArg(bank)->size; }
void resizeBank(int32_t bank, int32_t size) { bankArg(bank)->resize(size); }

void copyBank(int32_t srcBank, int32_t srcOffset, int32_t destBank, int32_t destOffset, int32_t count) {
  Bank* src = rangeArg(srcBank, srcOffset, count);
  Bank* dest = rangeArg(destBank, destOffset, count);
  if (src && dest) std::memmove(dest->data + destOffset, src->data + srcOffset, static_cast<size_t>(count));
}

int32_t peekByte(int32_t bank, int32_t offset) noexcept { return peek<uint8_t>(bank, offset); }
int32_t peekShort(int32_t bank, int32_t offset) noexcept { return peek<uint16_t>(bank, offset); }
int32_t peekInt(int32_t bank, int32_t offset) noexcept { return peek<int32_t>(bank, offset); }
float peekFloat(int32_t bank, int32_t offset) noexcept { return peek<float>(bank, offset); }
void pokeByte(int32_t bank, int32_t offset, int32_t value) noexcept { poke<uint8_t>(bank, offset, value); }
void pokeShort(int32_t bank, int32_t offset, int32_t value) noexcept { poke<uint16_t>(bank, offset, value); }
void pokeInt(int32_t bank, int32_t offset, int32_t value) noexcept { poke<int32_t>(bank, offset, value); }
void pokeFloat(int32_t bank, int32_t offset, float value) noexcept { poke<float>(bank, offset, value); }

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

int32_t callDll(StringObject* library, StringObject* function, int32_t inBank, int32_t outBank) {
  StrArg lib(library), fn(function);
  Bank* in = inBank ? bankArg(inBank) : nullptr;
  Bank* out = outBank ? bankArg(outBank) : nullptr;
  return currentPlatform->callDll(lib.view(), fn.view(), in ? in->data : nullptr, in ? in->size : 0,
                                  out ? out->data : nullptr, out ? out->size : 0);
}

// A noexcept handler needs no thunk: compiled code calls it directly.
template <typename F>
void registerDirect(RegisterFn fn, const char* declaration, F* handler) {
  fn(declaration, symAddress(reinterpret_cast<const void*>(handler)));
}

}  // namespace

void bank_register(RegisterFn fn) {
  KR_REG(fn, "%CreateBank%size=0", createBank);
  KR_REG(fn, "FreeBank%bank", freeBank);
  KR_REG(fn, "%BankSize%bank", bankSize);
  KR_REG(fn, "ResizeBank%bank%size", resizeBank);
  KR_REG(fn, "CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", copyBank);
  registerDirect(fn, "%PeekByte%bank%offset", peekByte);
  registerDirect(fn, "%PeekShort%bank%offset", peekShort);
  registerDirect(fn, "%PeekInt%bank%offset", peekInt);
  registerDirect(fn, "#PeekFloat%bank%offset", peekFloat);
  registerDirect(fn, "PokeByte%bank%offset%value", pokeByte);
  registerDirect(fn, "PokeShort%bank%offset%value", pokeShort);
  registerDirect(fn, "PokeInt%bank%offset%value", pokeInt);
  registerDirect(fn, "PokeFloat%bank%offset#value", pokeFloat);
  KR_REG(fn, "%ReadBytes%bank%file%offset%count", readBytes);
  KR_REG(fn, "%WriteBytes%bank%file%offset%count", writeBytes);
  KR_REG(fn, "%CallDLL$dll_name$func_name%in_bank=0%out_bank=0", callDll);
}

bool bank_create() { return true; }

void bank_destroy() {
  for (Bank* b : liveBanks) delete b;
  liveBanks.clear();
}
