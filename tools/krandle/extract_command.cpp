// krandle extract GAME.exe -o GAME.kmod: the module image a Windows game executable (or a game bound
// here) carries, written as a .kmod file.
#include <cstdio>

#include "host/module_image.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/module_file.h"

int extractCommand(const Args& args) {
  if (args.size() != 3 || args[1] != "-o") {
    std::fputs("usage: krandle extract GAME.exe -o GAME.kmod\n", stderr);
    return 2;
  }
  std::vector<uint8_t> image;
  std::string error;
  ModuleImage parsed;
  if (!readModuleFile(args[0], image, error))
    return std::fprintf(stderr, "krandle extract: %s\n", error.c_str()), 1;
  if (!parseModuleImage(image.data(), image.size(), parsed, &error))
    return std::fprintf(stderr, "krandle extract: %s: not a valid module: %s\n", args[0].c_str(),
                        error.c_str()),
           1;
  if (!writeFile(args[2], image, 0644, error))
    return std::fprintf(stderr, "krandle extract: %s\n", error.c_str()), 1;
  return 0;
}
