// krandle bind MODULE.kmod -o GAME: a copy of krandle-runtime (beside this tool) carrying the module.
#include <cstdio>

#include "host/attached_module.h"
#include "host/module_image.h"
#include "tools/krandle/commands.h"

int bindCommand(const Args& args) {
  if (args.size() != 3 || args[1] != "-o") {
    std::fputs("usage: krandle bind MODULE.kmod -o GAME\n", stderr);
    return 2;
  }
  std::vector<uint8_t> image, game;
  std::string error;
  ModuleImage parsed;
  if (!readFile(args[0], image, error)) return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  if (!parseModuleImage(image.data(), image.size(), parsed, &error))
    return std::fprintf(stderr, "krandle bind: %s: not a valid module: %s\n", args[0].c_str(), error.c_str()),
           1;
  if (!readFile(toolDirectory() + "/krandle-runtime", game, error))
    return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  attachModule(game, image);
  if (!writeFile(args[2], game, 0755, error))
    return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  return 0;
}
