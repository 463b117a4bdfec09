// The module image: a compiled program's machine code with its symbol table and its two relocation
// tables, as it travels attached to a game executable or in a .kmod file.
//
// Byte layout (all integers 32-bit little-endian, no header or padding):
//   code size N, N code bytes (byte 0 is the entry point),
//   symbol count, symbol entries,
//   relative-relocation count, entries,
//   absolute-relocation count, entries.
// An entry is a name (bytes up to and including a NUL) followed by a 4-byte offset into the code.
// A count of 0 or less means no entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImageEntry {
  std::string name;
  uint32_t offset = 0;
};

struct ModuleImage {
  std::vector<uint8_t> code;
  std::vector<ImageEntry> symbols;
  std::vector<ImageEntry> relative;  // add (address of name - site) to the word at the site
  std::vector<ImageEntry> absolute;  // add the address of name to the word at the site
};

// Reads an image. Every length and offset is checked against the bytes given: a short image, a count
// that runs past the end, an empty code block, a symbol offset outside [0, N) or a relocation site
// whose 4 bytes are not all inside the code make it malformed. Returns false and describes the first
// fault in `error` (when not null). Bytes after the last table are ignored.
bool parseModuleImage(const uint8_t* data, size_t size, ModuleImage& out, std::string* error = nullptr);

// The image's bytes, in the layout above.
std::vector<uint8_t> serializeModuleImage(const ModuleImage& image);
