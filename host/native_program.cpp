// Loading native programs (see native_program.h).
#include "host/native_program.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kMachine = EM_386;
#else
#error "native programs: unknown machine"
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The most link names a program can have: far more than the registry holds, few enough that a damaged
// table is stopped quickly.
constexpr size_t kMaxLinks = 1 << 16;

void* lastLoaded = nullptr;

// The size of the data symbol at `p` in a loaded object, from its symbol table; 0 when unknown.
size_t symbolSize(const void* p) {
  Dl_info info;
  void* entry = nullptr;
  if (!p || !dladdr1(p, &info, &entry, RTLD_DL_SYMENT) || !entry) return 0;
  return static_cast<const ElfW(Sym)*>(entry)->st_size;
}

// The object is written to an anonymous memory file and opened from there: nothing lands on disk, and
// the file goes when the process does. The file stays open while the object is loaded: the loader knows
// an object by its path, and a later program opened under a reused descriptor number (the same
// /proc/self/fd path) would otherwise be taken for this one.
void* openFromMemory(const uint8_t* data, size_t size, std::string& why, int& fd) {
  fd = memfd_create("krandle-program", MFD_CLOEXEC);
  if (fd < 0) {
    why = "cannot create a memory file";
    return nullptr;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) {
      close(fd);
      why = "cannot write the program to a memory file";
      return nullptr;
    }
    done += static_cast<size_t>(n);
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    close(fd);
    const char* e = dlerror();
    why = std::string("cannot load the program: ") + (e ? e : "unknown error");
  }
  return handle;
}

}  // namespace

bool isNativeProgram(const uint8_t* data, size_t size) {
  if (size < sizeof(ElfW(Ehdr))) return false;
  ElfW(Ehdr) header;
  std::memcpy(&header, data, sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kClass ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN || header.e_machine != kMachine ||
      header.e_phentsize != sizeof(ElfW(Phdr)))
    return false;
  // A position-independent executable (a bound game) is ET_DYN too, but names an interpreter.
  for (size_t i = 0; i < header.e_phnum; ++i) {
    size_t at = header.e_phoff + i * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || at > size - sizeof(ElfW(Phdr))) return false;
    ElfW(Phdr) segment;
    std::memcpy(&segment, data + at, sizeof segment);
    if (segment.p_type == PT_INTERP) return false;
  }
  return true;
}

LinkResult loadNativeProgram(const uint8_t* data, size_t size, const LinkTable& runtimeTable) {
  LinkResult result;
  if (!isNativeProgram(data, size)) {
    result.detail = "not a shared object for this machine";
    return result;
  }
  int fd = -1;
  void* handle = openFromMemory(data, size, result.detail, fd);
  if (!handle) return result;
  auto unload = [&] {
    dlclose(handle);
    close(fd);
  };
  auto* names = static_cast<const char*>(dlsym(handle, "__krLinkNames"));
  auto* slots = static_cast<void** const*>(dlsym(handle, "__krLinkSlots"));
  void* entry = dlsym(handle, "main");
  if (!names || !slots || !entry) {
    result.detail = "the program has no link table or no entry";
    unload();
    return result;
  }
  // Both lists are the object's own data and end together; the names must stay inside their symbol.
  const char* namesEnd = names + symbolSize(names);
  const char* name = names;
  for (size_t i = 0;; ++i) {
    size_t length = strnlen(name, static_cast<size_t>(namesEnd - name));
    if (name >= namesEnd || name + length >= namesEnd || i >= kMaxLinks ||
        (length == 0) != (slots[i] == nullptr)) {
      result.detail = "the program's link table is damaged";
      unload();
      return result;
    }
    if (length == 0) break;
    auto it = runtimeTable.find(std::string(name, length));
    if (it == runtimeTable.end()) {
      result.status = LinkResult::Status::MissingSymbol;
      result.detail.assign(name, length);
      unload();
      return result;
    }
    *slots[i] = reinterpret_cast<void*>(it->second);
    name += length + 1;
  }
  lastLoaded = handle;
  result.status = LinkResult::Status::Ok;
  result.entry = reinterpret_cast<CodeEntry>(entry);
  return result;
}

std::string nativeDebugNames() {
  size_t size = 0;
  auto* names = static_cast<const char*>(nativeProgramSymbol("__DEBUGNAMES", size));
  return names ? std::string(names, size) : std::string();
}

const void* nativeProgramSymbol(const char* name, size_t& size) {
  size = 0;
  if (!lastLoaded) return nullptr;
  void* p = dlsym(lastLoaded, name);
  if (p) size = symbolSize(p);
  return p;
}
