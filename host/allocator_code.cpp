// The C library's code segments (see allocator_code.h), found once through the loader's list of
// loaded objects and then compared against without calling anything.
#include "host/allocator_code.h"

#include <dlfcn.h>
#include <link.h>
#include <ucontext.h>

#include <cstdint>

namespace {

struct CodeRange {
  uintptr_t begin = 0, end = 0;
};
constexpr int kMaxRanges = 8;
CodeRange ranges[kMaxRanges];
int rangeCount = 0;

// The address of the faulting instruction in a signal context, or 0 where this processor's context is
// not known here.
uintptr_t faultingInstruction(const void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__i386__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return 0;
#endif
}

// dl_iterate_phdr callback: records the executable segments of the object whose segments hold `target`.
int recordIfHolds(dl_phdr_info* info, size_t, void* target) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(target);
  bool holds = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    if (ph.p_type == PT_LOAD && address >= begin && address < begin + ph.p_memsz) holds = true;
  }
  if (!holds) return 0;
  rangeCount = 0;
  for (int i = 0; i < info->dlpi_phnum && rangeCount < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    ranges[rangeCount++] = {begin, begin + ph.p_memsz};
  }
  return 1;
}

}  // namespace

void noteAllocatorCode() {
  if (rangeCount > 0) return;
  // The C library's own name of its allocator: the address of `malloc` taken in an executable built
  // without position-independent code is a stub in that executable, not the allocator.
  void* allocator = dlsym(RTLD_DEFAULT, "__libc_malloc");
  if (!allocator) allocator = dlsym(RTLD_DEFAULT, "malloc");
  if (allocator) dl_iterate_phdr(recordIfHolds, allocator);
}

bool faultInsideAllocator(const void* signalContext) {
  const uintptr_t at = faultingInstruction(signalContext);
  if (at == 0 || rangeCount == 0) return true;
  for (int i = 0; i < rangeCount; ++i)
    if (at >= ranges[i].begin && at < ranges[i].end) return true;
  return false;
}
