// Reading DT_NEEDED and PT_INTERP of ELF files of the build's own architecture (see elf_dynamic.h).
#include "tools/krandle/elf_dynamic.h"

#include <algorithm>
#include <cstring>

namespace {

// The program header type PT_INTERP, the section type SHT_DYNAMIC and the three dynamic tags read
// here, as the ELF standard numbers them.
constexpr uint32_t kPtInterp = 3, kShtDynamic = 6, kDtNeeded = 1, kDtRpath = 15, kDtRunpath = 29;

// Where the fields lie in 32-bit and 64-bit files (little-endian both).
struct ElfLayout {
  uint8_t elfClass;
  uint16_t machine;
  size_t headerSize, programHeaderSize, sectionHeaderSize, dynamicEntrySize;
  size_t phoff, shoff, phentsize;                  // in the file header; the counts follow phentsize
  size_t segmentOffset, segmentSize;               // in a program header
  size_t sectionOffset, sectionSize, sectionLink;  // in a section header
  size_t word;                                     // bytes of an address-sized field
};
#if defined(__i386__)
// The values follow the order in which ElfLayout declares its fields; the layout is chosen at
// compile time, so a file of another class or machine is rejected rather than read with it.
constexpr ElfLayout kLayout{1, 3, 52, 32, 40, 8, 28, 32, 42, 4, 16, 16, 20, 24, 4};
constexpr const char* kWrongMachine = "not an i386 ELF file";
#elif defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
constexpr uint16_t kMachine = 62;
#else
constexpr uint16_t kMachine = 183;
#endif
constexpr ElfLayout kLayout{2, kMachine, 64, 56, 64, 16, 32, 40, 54, 8, 32, 24, 32, 40, 8};
constexpr const char* kWrongMachine = "not an ELF file for this machine";
#else
#error "elf_dynamic: unknown machine"
#endif

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// An address-sized field.
uint64_t word(const uint8_t* p) { return kLayout.word == 4 ? u32(p) : u32(p) | uint64_t(u32(p + 4)) << 32; }
// Compares offset with size first so that size - offset cannot wrap: with size 100, offset 90 and
// length 20, the 20 exceeds the 10 bytes left and the range is refused.
bool inside(size_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}

// The NUL-terminated text at [offset, offset + size) of the file, cut at its first NUL.
bool textAt(std::span<const uint8_t> file, uint64_t offset, uint64_t size, std::string& out) {
  // strnlen stops at size, so text with no NUL inside the range ends at the range's end instead of
  // reading past it.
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
  // Cleared first so that results of an earlier call never mix with this one's.
  out = ElfDynamicInfo{};
  const uint8_t* d = file.data();
  const ElfLayout& L = kLayout;
  if (file.size() < L.headerSize || std::memcmp(d,
                                                "\x7f"
                                                "ELF",
                                                4) != 0)
    return fail(error, "not an ELF file");
  // Byte 4 is the class, byte 5 the data encoding (1 for little-endian) and bytes 18-19 the
  // machine.
  if (d[4] != L.elfClass || d[5] != 1 || u16(d + 18) != L.machine) return fail(error, kWrongMachine);

  uint64_t phoff = word(d + L.phoff), shoff = word(d + L.shoff);
  // The program header count and the section entry size and count sit in the halfwords right after
  // phentsize, at +2, +4 and +6.
  uint16_t phentsize = u16(d + L.phentsize), phnum = u16(d + L.phentsize + 2),
           shentsize = u16(d + L.phentsize + 4), shnum = u16(d + L.phentsize + 6);
  // The product is taken in 64 bits so a large count times entry size cannot wrap; with no program
  // headers their offset is not checked at all.
  if (phnum && (phentsize != L.programHeaderSize || !inside(file.size(), phoff, uint64_t(phnum) * phentsize)))
    return fail(error, "program headers lie outside the file");
  for (size_t i = 0; i < phnum; ++i) {
    const uint8_t* p = d + phoff + i * L.programHeaderSize;
    // Every PT_INTERP header is read, and a later one replaces the text of an earlier one.
    if (u32(p) == kPtInterp &&
        !textAt(file, word(p + L.segmentOffset), word(p + L.segmentSize), out.interpreter))
      return fail(error, "the interpreter's name lies outside the file");
  }

  if (shnum && (shentsize != L.sectionHeaderSize || !inside(file.size(), shoff, uint64_t(shnum) * shentsize)))
    return fail(error, "section headers lie outside the file");
  for (size_t i = 0; i < shnum; ++i) {
    const uint8_t* s = d + shoff + i * L.sectionHeaderSize;
    // Only dynamic sections are read; the entries of each one are appended, so several such
    // sections add up.
    if (u32(s + 4) != kShtDynamic) continue;
    uint64_t offset = word(s + L.sectionOffset), size = word(s + L.sectionSize);
    uint32_t link = u32(s + L.sectionLink);
    // link indexes the section header of the dynamic string table; checking it against shnum keeps
    // that header inside the range checked above.
    if (!inside(file.size(), offset, size) || link >= shnum)
      return fail(error, "the dynamic section lies outside");
    const uint8_t* strtab = d + shoff + size_t(link) * L.sectionHeaderSize;
    uint64_t strOffset = word(strtab + L.sectionOffset), strSize = word(strtab + L.sectionSize);
    if (!inside(file.size(), strOffset, strSize)) return fail(error, "the dynamic string table lies outside");
    // Stops when less than a whole entry remains or at DT_NULL.
    for (uint64_t e = 0; e + L.dynamicEntrySize <= size; e += L.dynamicEntrySize) {
      const uint8_t* entry = d + offset + e;
      uint64_t tag = word(entry);
      if (tag == 0) break;  // DT_NULL ends the table
      if (tag != kDtNeeded && tag != kDtRpath && tag != kDtRunpath) continue;
      uint64_t name = word(entry + L.word);
      std::string text;
      // name is checked before strSize - name is taken, so the subtraction cannot wrap, and text
      // with no NUL is cut at the string table's end.
      if (name >= strSize || !textAt(file, strOffset + name, strSize - name, text))
        return fail(error, "a library name or search path lies outside the string table");
      if (tag == kDtNeeded) {
        out.needed.push_back(text);
        continue;
      }
      // One offset per DT_RPATH or DT_RUNPATH string, however many directories it holds.
      out.searchPathText.push_back(strOffset + name);
      // Splits at colons and skips empty pieces: "/a::/b" gives "/a" and "/b". At the last piece
      // find gives npos, min turns that into the text's size, and start becomes size + 1, which
      // ends the loop; empty text pushes nothing.
      for (size_t start = 0; start <= text.size();) {
        size_t colon = std::min(text.find(':', start), text.size());
        if (colon > start) out.searchPath.push_back(text.substr(start, colon - start));
        start = colon + 1;
      }
    }
  }
  return true;
}
