// krandle dump MODULE.kmod: the image's code size, symbols and relocations.
#include <cstdio>

#include "host/module_image.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/module_file.h"

namespace {

// Prints the entry count after the title, then one line per entry: its offset as eight hexadecimal
// digits and its name.
void printTable(const char* title, const std::vector<ImageEntry>& table) {
  std::printf("%s: %zu\n", title, table.size());
  for (const ImageEntry& e : table) std::printf("  %08x  %s\n", e.offset, e.name.c_str());
}

}  // namespace

// Exits 2 on wrong usage and 1 when the file cannot be read or does not parse; each failing branch
// prints its message and yields 1 through the comma expression.
int dumpCommand(const Args& args) {
  if (args.size() != 1) {
    std::fputs("usage: krandle dump MODULE.kmod\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  ModuleImage image;
  if (!readModuleFile(args[0], bytes, error))
    return std::fprintf(stderr, "krandle dump: %s\n", error.c_str()), 1;
  if (!parseModuleImage(bytes.data(), bytes.size(), image, &error))
    return std::fprintf(stderr, "krandle dump: %s: not a valid module: %s\n", args[0].c_str(), error.c_str()),
           1;
  // The image size is the whole file, while the code size is only the part the parser took as
  // code.
  std::printf("image: %zu bytes\ncode: %zu bytes\n", bytes.size(), image.code.size());
  printTable("symbols", image.symbols);
  printTable("relative relocations", image.relative);
  printTable("absolute relocations", image.absolute);
  return 0;
}
