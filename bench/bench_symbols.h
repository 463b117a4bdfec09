// Looking up a command by its declaration in the symbols a host gets from the symbol walk, as the
// benchmarks that call commands the way compiled code does need it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "krandle/host.h"

// Every declaration and its address (pointer-sized in a native build).
inline std::map<std::string, intptr_t> walkSymbols(krandle::HostRuntime* host) {
  std::map<std::string, intptr_t> symbols;
  while (const char* d = host->nextSym()) symbols[d] = host->symValue(d);
  return symbols;
}

// Sets f to the command with this declaration; false (with a message) when there is none.
template <typename F>
bool lookUp(const std::map<std::string, intptr_t>& symbols, F& f, const char* declaration) {
  auto it = symbols.find(declaration);
  if (it == symbols.end()) {
    std::fprintf(stderr, "missing command %s\n", declaration);
    return false;
  }
  f = reinterpret_cast<F>(it->second);
  return true;
}
