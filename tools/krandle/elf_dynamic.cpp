// Reading DT_NEEDED and PT_INTERP of i386 ELF files (see elf_dynamic.h).
#include "tools/krandle/elf_dynamic.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kPtInterp = 3, kShtDynamic = 6, kDtNeeded = 1, kDtRpath = 15, kDtRunpath = 29;
constexpr size_t kHeaderSize = 52, kProgramHeaderSize = 32, kSectionHeaderSize = 40, kDynamicEntrySize = 8;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
bool inside(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

// The NUL-terminated text at [offset, offset + size) of the file, cut at its first NUL.
bool textAt(std::span<const uint8_t> file, uint64_t offset, uint64_t size, std::string& out) {
  if (!inside(file.size(), offset, size)) return false;
  const auto* start = reinterpret_cast<const char*>(file.data() + offset);
  out.assign(start, strnlen(start, size));
  return true;
}

bool fail(std::string& error, const char* text) {
  error = text;
  return false;
}

}  // namespace

bool readElfDynamic(std::span<const uint8_t> file, ElfDynamicInfo& out, std::string& error) {
  out = ElfDynamicInfo{};
  const uint8_t* d = file.data();
  if (file.size() < kHeaderSize || std::memcmp(d,
                                               "\x7f"
                                               "ELF",
                                               4) != 0)
    return fail(error, "not an ELF file");
  if (d[4] != 1 || d[5] != 1 || u16(d + 18) != 3) return fail(error, "not an i386 ELF file");

  uint32_t phoff = u32(d + 28), shoff = u32(d + 32);
  uint16_t phentsize = u16(d + 42), phnum = u16(d + 44), shentsize = u16(d + 46), shnum = u16(d + 48);
  if (phnum && (phentsize != kProgramHeaderSize || !inside(file.size(), phoff, uint64_t(phnum) * phentsize)))
    return fail(error, "program headers lie outside the file");
  for (size_t i = 0; i < phnum; ++i) {
    const uint8_t* p = d + phoff + i * kProgramHeaderSize;
    if (u32(p) == kPtInterp && !textAt(file, u32(p + 4), u32(p + 16), out.interpreter))
      return fail(error, "the interpreter's name lies outside the file");
  }

  if (shnum && (shentsize != kSectionHeaderSize || !inside(file.size(), shoff, uint64_t(shnum) * shentsize)))
    return fail(error, "section headers lie outside the file");
  for (size_t i = 0; i < shnum; ++i) {
    const uint8_t* s = d + shoff + i * kSectionHeaderSize;
    if (u32(s + 4) != kShtDynamic) continue;
    uint32_t offset = u32(s + 16), size = u32(s + 20), link = u32(s + 24);
    if (!inside(file.size(), offset, size) || link >= shnum)
      return fail(error, "the dynamic section lies outside");
    const uint8_t* strtab = d + shoff + size_t(link) * kSectionHeaderSize;
    uint32_t strOffset = u32(strtab + 16), strSize = u32(strtab + 20);
    if (!inside(file.size(), strOffset, strSize)) return fail(error, "the dynamic string table lies outside");
    for (size_t e = 0; e + kDynamicEntrySize <= size; e += kDynamicEntrySize) {
      const uint8_t* entry = d + offset + e;
      if (u32(entry) == 0) break;  // DT_NULL ends the table
      uint32_t tag = u32(entry);
      if (tag != kDtNeeded && tag != kDtRpath && tag != kDtRunpath) continue;
      uint32_t name = u32(entry + 4);
      std::string text;
      if (name >= strSize || !textAt(file, uint64_t(strOffset) + name, strSize - name, text))
        return fail(error, "a library name or search path lies outside the string table");
      if (tag == kDtNeeded) {
        out.needed.push_back(text);
        continue;
      }
      for (size_t start = 0; start <= text.size();) {
        size_t colon = std::min(text.find(':', start), text.size());
        if (colon > start) out.searchPath.push_back(text.substr(start, colon - start));
        start = colon + 1;
      }
    }
  }
  return true;
}
