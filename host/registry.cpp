// The symbol registry: the registration walk, and the enumeration that hosts and the linker use.
#include "runtime/registry.h"

#include <map>

#include "runtime/modules.h"
#include "runtime/symbol_registry.h"

void runtime_register(RegisterFn fn) {
  system_register(fn);
  basic_register(fn);
  math_register(fn);
  string_register(fn);
  stream_register(fn);
  sockets_register(fn);
  filesystem_register(fn);
  bank_register(fn);
  graphics_register(fn);
  input_register(fn);
  audio_register(fn);
  multiplay_register(fn);
}

namespace {

// Keyed by the identity of the declaration text, so the order follows the texts' addresses.
struct SymbolRegistry {
  std::map<const char*, uintptr_t> entries;
  std::map<const char*, uintptr_t>::iterator cursor = entries.end();
};

SymbolRegistry& registry() {
  static SymbolRegistry r;
  return r;
}

void storeSymbol(const char* declaration, uintptr_t address) { registry().entries[declaration] = address; }

}  // namespace

const char* nextSym() {
  SymbolRegistry& r = registry();
  if (r.entries.empty()) {
    runtime_register(storeSymbol);
    r.cursor = r.entries.begin();
  }
  if (r.cursor == r.entries.end()) {
    clearSyms();
    return nullptr;
  }
  return (r.cursor++)->first;
}

intptr_t symValue(const char* declaration) {
  SymbolRegistry& r = registry();
  auto it = r.entries.find(declaration);
  return it == r.entries.end() ? -1 : static_cast<intptr_t>(it->second);
}

void clearSyms() {
  SymbolRegistry& r = registry();
  r.entries.clear();
  r.cursor = r.entries.end();
}
