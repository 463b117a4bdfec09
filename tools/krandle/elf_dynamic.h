// What an executable or shared library of the build's architecture (i386 in the i386 build) needs from the
// dynamic loader: its DT_NEEDED libraries and its program interpreter. Every access is checked against the
// bytes given.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ElfDynamicInfo {
  std::vector<std::string> needed;       // DT_NEEDED names, in order
  std::string interpreter;               // PT_INTERP, empty when there is none
  std::vector<std::string> searchPath;   // DT_RUNPATH and DT_RPATH entries, $ORIGIN not yet replaced
  std::vector<uint64_t> searchPathText;  // the file offsets of those entries' strings (NUL-ended)
};

// False with a reason when the bytes are not a little-endian ELF file of that architecture or a table lies
// outside them.
bool readElfDynamic(std::span<const uint8_t> file, ElfDynamicInfo& out, std::string& error);
