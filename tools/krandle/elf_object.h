// A reader for i386 ELF relocatable objects (what `gcc -m32 -c` writes): sections, the symbol table
// and the relocation tables. Every offset, size and index in the file is checked before use, so any
// input gives either an object or an error naming what is wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace elf {

// Section types and flags, symbol bindings and types, special section indexes.
enum : uint32_t {
  SHT_PROGBITS = 1,
  SHT_SYMTAB = 2,
  SHT_STRTAB = 3,
  SHT_RELA = 4,
  SHT_NOBITS = 8,
  SHT_REL = 9
};
enum : uint32_t { SHF_WRITE = 1, SHF_ALLOC = 2, SHF_EXECINSTR = 4, SHF_TLS = 0x400 };
enum : uint8_t { STB_LOCAL = 0, STB_GLOBAL = 1, STB_WEAK = 2 };
enum : uint8_t { STT_SECTION = 3 };
enum : uint16_t { SHN_UNDEF = 0, SHN_ABS = 0xfff1, SHN_COMMON = 0xfff2 };

struct Section {
  std::string name;
  uint32_t type = 0, flags = 0, size = 0, align = 0, link = 0, info = 0;
  const uint8_t* data = nullptr;  // `size` bytes inside the file; null for SHT_NOBITS
};

struct Symbol {
  std::string name;
  uint32_t value = 0, size = 0;
  uint8_t bind = 0, type = 0;
  uint16_t shndx = 0;  // SHN_UNDEF, SHN_ABS, SHN_COMMON or an index below the section count
};

struct Relocation {
  uint32_t offset = 0;  // inside the target section (not yet checked against its size)
  uint32_t type = 0;
  uint32_t symbol = 0;  // an index below the symbol count
  int32_t addend = 0;
  bool hasAddend = false;  // from a RELA table; REL tables keep the addend in place
};

struct RelocationTable {
  uint32_t target = 0;  // index of the section it patches
  std::vector<Relocation> entries;
};

struct Object {
  std::vector<Section> sections;
  std::vector<Symbol> symbols;  // index 0 is the null symbol
  std::vector<RelocationTable> relocations;
};

// Parses `size` bytes. The object refers into `data`, which must outlive it.
bool readObject(const uint8_t* data, size_t size, Object& out, std::string& error);

// "R_386_PC32" and so on, or "type N" for types without a name here.
std::string relocationTypeName(uint32_t type);

}  // namespace elf
