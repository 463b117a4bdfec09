// Reading i386 ELF relocatable objects with every access bounds-checked.
#include "tools/krandle/elf_object.h"

#include <cstring>

namespace elf {
namespace {

// The sizes of the 32-bit file header, a section header, a symbol, a REL entry and a RELA entry.
constexpr size_t kHeaderSize = 52, kSectionHeaderSize = 40, kSymbolSize = 16, kRelSize = 8, kRelaSize = 12;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when [offset, offset + length) lies inside a file of `size` bytes.
bool inside(size_t size, uint64_t offset, uint64_t length) {
  // Checks offset against size before subtracting, so size - offset cannot wrap; a range ending
  // exactly at the end of the file passes.
  return offset <= size && length <= size - offset;
}

// A NUL-terminated name at `offset` in a string table section.
bool stringAt(const Section& table, uint32_t offset, std::string& out) {
  // Fails on a section that is not a string table, has no bytes, or whose end lies at or before
  // offset.
  if (table.type != SHT_STRTAB || !table.data || offset >= table.size) return false;
  // The NUL must lie inside the section, so a name running to the section's end without one is
  // refused.
  const void* nul = std::memchr(table.data + offset, 0, table.size - offset);
  if (!nul) return false;
  out.assign(reinterpret_cast<const char*>(table.data + offset),
             static_cast<const uint8_t*>(nul) - (table.data + offset));
  return true;
}

bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

bool readSymbols(const Object& obj, const Section& symtab, size_t symtabIndex, std::vector<Symbol>& out,
                 std::string& error) {
  // The table must hold whole 16-byte symbols.
  if (!symtab.data || symtab.size % kSymbolSize != 0) return fail(error, "malformed symbol table");
  // link must name another, existing section; stringAt later refuses it unless it is a string
  // table with bytes.
  if (symtab.link >= obj.sections.size() || symtab.link == symtabIndex)
    return fail(error, "symbol table names no string table");
  const Section& strtab = obj.sections[symtab.link];
  size_t count = symtab.size / kSymbolSize;
  out.resize(count);
  // Each symbol holds its name offset at 0, value at 4, size at 8, info at 12 (binding in the high
  // four bits, type in the low four) and section index at 14.
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = symtab.data + i * kSymbolSize;
    Symbol& s = out[i];
    if (!stringAt(strtab, u32(p), s.name))
      return fail(error, "symbol " + std::to_string(i) + " has a name outside the string table");
    s.value = u32(p + 4);
    s.size = u32(p + 8);
    s.bind = p[12] >> 4;
    s.type = p[12] & 0xf;
    s.shndx = u16(p + 14);
    // Undefined, absolute and common symbols carry special indexes that are not sections, so only
    // other indexes are checked against the section count.
    bool special = s.shndx == SHN_UNDEF || s.shndx == SHN_ABS || s.shndx == SHN_COMMON;
    if (!special && s.shndx >= obj.sections.size())
      return fail(error, "symbol '" + s.name + "' lies in section " + std::to_string(s.shndx) +
                             ", which does not exist");
  }
  return true;
}

bool readRelocations(const Object& obj, const Section& sec, size_t symtabIndex, RelocationTable& out,
                     std::string& error) {
  // SHT_RELA entries carry an explicit signed addend in a third word; SHT_REL entries have only
  // offset and info.
  bool rela = sec.type == SHT_RELA;
  size_t entrySize = rela ? kRelaSize : kRelSize;
  if (!sec.data || sec.size % entrySize != 0) return fail(error, "malformed relocation table " + sec.name);
  // Only the one symbol table found by readObject is accepted, so the symbol indexes below can be
  // checked against obj.symbols.
  if (sec.link != symtabIndex)
    return fail(error, "relocation table " + sec.name + " uses another symbol table");
  // Section 0 is the null section, so a target of 0 is refused like one past the end.
  if (sec.info == 0 || sec.info >= obj.sections.size())
    return fail(error, "relocation table " + sec.name + " patches a section that does not exist");
  out.target = sec.info;
  size_t count = sec.size / entrySize;
  out.entries.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = sec.data + i * entrySize;
    Relocation& r = out.entries[i];
    r.offset = u32(p);
    // The info word holds the type in its low 8 bits and the symbol index in the upper 24: info
    // 0x00000502 gives symbol 5, type 2.
    uint32_t info = u32(p + 4);
    r.type = info & 0xff;
    r.symbol = info >> 8;
    r.hasAddend = rela;
    r.addend = rela ? static_cast<int32_t>(u32(p + 8)) : 0;
    // Needs obj.symbols filled already, which is why readObject reads the symbol table before any
    // relocation table.
    if (r.symbol >= obj.symbols.size())
      return fail(error, "relocation in " + sec.name + " names symbol " + std::to_string(r.symbol) +
                             ", which does not exist");
  }
  return true;
}

}  // namespace

bool readObject(const uint8_t* data, size_t size, Object& out, std::string& error) {
  // Reset first, so nothing from an earlier call remains in the object.
  out = Object{};
  if (!data || size < kHeaderSize ||
      std::memcmp(data,
                  "\x7f"
                  "ELF",
                  4) != 0)
    return fail(error, "not an ELF file");
  // Byte 4 must be 1 (the 32-bit class) and byte 5 must be 1 (little-endian).
  if (data[4] != 1 || data[5] != 1) return fail(error, "not a 32-bit little-endian ELF file");
  // Offset 16 holds the file type and offset 18 the machine, as the two error texts name them.
  if (u16(data + 16) != 1) return fail(error, "not a relocatable object (compile with -c)");
  if (u16(data + 18) != 3) return fail(error, "not an i386 object (compile with -m32)");
  uint32_t shoff = u32(data + 32);
  // shoff is read at 32, and the section entry size, section count and name table index at 46, 48
  // and 50.
  uint16_t shentsize = u16(data + 46), shnum = u16(data + 48), shstrndx = u16(data + 50);
  if (shnum == 0) return fail(error, "object has no section table");
  // The product is computed in 64 bits so a large count cannot wrap before the bounds check.
  if (shentsize != kSectionHeaderSize || !inside(size, shoff, uint64_t(shnum) * kSectionHeaderSize))
    return fail(error, "section table lies outside the file");
  if (shstrndx >= shnum) return fail(error, "section name table does not exist");

  out.sections.resize(shnum);
  for (size_t i = 0; i < shnum; ++i) {
    const uint8_t* p = data + shoff + i * kSectionHeaderSize;
    Section& s = out.sections[i];
    s.type = u32(p + 4);
    s.flags = u32(p + 8);
    uint32_t offset = u32(p + 16);
    s.size = u32(p + 20);
    s.link = u32(p + 24);
    s.info = u32(p + 28);
    s.align = u32(p + 32);
    // Section 0 is the null section and SHT_NOBITS takes no file space, so both keep data null and
    // need no bounds check.
    if (s.type != SHT_NOBITS && i != 0) {
      if (!inside(size, offset, s.size))
        return fail(error, "section " + std::to_string(i) + " lies outside the file");
      s.data = data + offset;
    }
  }
  const Section& names = out.sections[shstrndx];
  // Names are read in a second pass because the name table may come after the sections it names,
  // and stringAt needs its data already set; section 0 keeps an empty name.
  for (size_t i = 1; i < shnum; ++i) {
    const uint8_t* p = data + shoff + i * kSectionHeaderSize;
    if (!stringAt(names, u32(p), out.sections[i].name))
      return fail(error, "section " + std::to_string(i) + " has a name outside the section name table");
  }

  // 0 means none found, which works because the loop starts at 1, so section 0 can never be the
  // symbol table.
  size_t symtabIndex = 0;
  for (size_t i = 1; i < shnum; ++i) {
    if (out.sections[i].type != SHT_SYMTAB) continue;
    if (symtabIndex) return fail(error, "object has more than one symbol table");
    symtabIndex = i;
  }
  // An object without a symbol table still parses, with no symbols, unless it has relocation
  // tables.
  if (symtabIndex && !readSymbols(out, out.sections[symtabIndex], symtabIndex, out.symbols, error))
    return false;
  for (size_t i = 1; i < shnum; ++i) {
    const Section& s = out.sections[i];
    if (s.type != SHT_REL && s.type != SHT_RELA) continue;
    if (!symtabIndex) return fail(error, "relocation table " + s.name + " without a symbol table");
    // The table is appended before it is filled, so on failure the function returns false with it
    // partly read.
    out.relocations.emplace_back();
    if (!readRelocations(out, s, symtabIndex, out.relocations.back(), error)) return false;
  }
  return true;
}

std::string relocationTypeName(uint32_t type) {
  static const char* const names[] = {"R_386_NONE",
                                      "R_386_32",
                                      "R_386_PC32",
                                      "R_386_GOT32",
                                      "R_386_PLT32",
                                      "R_386_COPY",
                                      "R_386_GLOB_DAT",
                                      "R_386_JMP_SLOT",
                                      "R_386_RELATIVE",
                                      "R_386_GOTOFF",
                                      "R_386_GOTPC",
                                      "R_386_32PLT",
                                      nullptr,
                                      nullptr,
                                      "R_386_TLS_TPOFF",
                                      "R_386_TLS_IE",
                                      "R_386_TLS_GOTIE",
                                      "R_386_TLS_LE",
                                      "R_386_TLS_GD",
                                      "R_386_TLS_LDM",
                                      "R_386_16",
                                      "R_386_PC16",
                                      "R_386_8",
                                      "R_386_PC8",
                                      "R_386_TLS_GD_32",
                                      "R_386_TLS_GD_PUSH",
                                      "R_386_TLS_GD_CALL",
                                      "R_386_TLS_GD_POP",
                                      "R_386_TLS_LDM_32",
                                      "R_386_TLS_LDM_PUSH",
                                      "R_386_TLS_LDM_CALL",
                                      "R_386_TLS_LDM_POP",
                                      "R_386_TLS_LDO_32",
                                      "R_386_TLS_IE_32",
                                      "R_386_TLS_LE_32",
                                      "R_386_TLS_DTPMOD32",
                                      "R_386_TLS_DTPOFF32",
                                      "R_386_TLS_TPOFF32",
                                      "R_386_SIZE32",
                                      "R_386_TLS_GOTDESC",
                                      "R_386_TLS_DESC_CALL",
                                      "R_386_TLS_DESC",
                                      "R_386_IRELATIVE",
                                      "R_386_GOT32X"};
  // The type is the array index; types past the end and the null slots fall back to "type N", so
  // 12 gives "type 12".
  if (type < sizeof names / sizeof names[0] && names[type]) return names[type];
  return "type " + std::to_string(type);
}

}  // namespace elf
