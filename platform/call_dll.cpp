// Calls into shared libraries for CallDLL, with the per-run cache of libraries and functions.
#include <dlfcn.h>

#include <map>
#include <string>

#include "files/path_resolve.h"
#include "platform/library_cache.h"
#include "platform/platform_runtime.h"

struct LibraryEntry {
  void* handle = nullptr;
  std::map<std::string, void*, std::less<>> functions;  // exact function name -> address
};

// Library name exactly as the program wrote it -> its entry.
struct LibraryCache {
  std::map<std::string, LibraryEntry, std::less<>> libraries;
};

namespace {

// The function contract every library used with CallDLL follows.
using DllFunction = int (*)(void* inData, int inSize, void* outData, int outSize);

// A name with a separator is a path (mapped like every program path); a bare name goes to the
// system's library search. A bare name without an extension is also tried with ".so", the platform's
// default extension for libraries.
void* loadLibrary(const std::string& name) {
  bool isPath = name.find_first_of("/\\") != std::string::npos;
  std::string real = isPath ? resolvePath(name) : name;
  if (real.empty()) return nullptr;
  if (void* h = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  size_t base = real.find_last_of('/');
  base = base == std::string::npos ? 0 : base + 1;
  if (real.find('.', base) != std::string::npos) return nullptr;
  real += ".so";
  if (isPath) real = resolvePath(real);
  return dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Compiled code keeps only 4-byte stack alignment; external libraries expect the ABI's 16 bytes.
__attribute__((force_align_arg_pointer, noinline)) int callAligned(DllFunction f, void* inData, int inSize,
                                                                   void* outData, int outSize) {
  return f(inData, inSize, outData, outSize);
}

}  // namespace

int PlatformRuntime::callDll(std::string_view library, std::string_view function, void* inData, int inSize,
                             void* outData, int outSize) {
  if (!libraryCache) libraryCache = new LibraryCache();
  auto lib = libraryCache->libraries.find(library);
  if (lib == libraryCache->libraries.end()) {
    std::string name(library);
    if (name.find('\0') != std::string::npos) return 0;
    void* handle = loadLibrary(name);
    if (!handle) return 0;  // not remembered: the next call tries again
    lib = libraryCache->libraries.emplace(std::move(name), LibraryEntry{handle, {}}).first;
  }
  LibraryEntry& entry = lib->second;
  auto fn = entry.functions.find(function);
  if (fn == entry.functions.end()) {
    std::string name(function);
    if (name.find('\0') != std::string::npos) return 0;
    dlerror();
    void* address = dlsym(entry.handle, name.c_str());
    if (!address) return 0;
    fn = entry.functions.emplace(std::move(name), address).first;
  }
  return callAligned(reinterpret_cast<DllFunction>(fn->second), inData, inSize, outData, outSize);
}

void freeLibraryCache(LibraryCache* cache) {
  if (!cache) return;
  for (auto& [name, entry] : cache->libraries) dlclose(entry.handle);
  delete cache;
}
