// krandle bind MODULE.kmod|GAME.exe|GAME.bb -o GAME: a copy of krandle-runtime (beside this tool) carrying
// the module. With --bundle, -o names a folder that holds the game with everything it needs to run on a
// player's machine (see bundle.h).
#include <cstdio>

#include "compiler/compile.h"
#include "host/attached_module.h"
#include "host/module_image.h"
#include "host/native_program.h"
#include "tools/krandle/bundle.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/i386_build.h"
#include "tools/krandle/module_file.h"

int bindCommand(const Args& args) {
  bool bundle = args.size() == 4 && args[3] == "--bundle";
  if ((args.size() != 3 && !bundle) || args[1] != "-o") {
    std::fputs(
        "usage: krandle bind MODULE.kmod|GAME.exe|GAME.bb -o GAME\n"
        "       krandle bind MODULE.kmod|GAME.exe|GAME.bb -o DIR --bundle\n",
        stderr);
    return 2;
  }
  std::vector<uint8_t> image, game;
  std::string error;
  ModuleImage parsed;
  if (basic::isBasicSource(args[0])) {
    if (!compileToImage("krandle bind", args[0], false, false, image)) return 1;
  } else if (!readModuleFile(args[0], image, error)) {
    return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  }
  if (isNativeTool() && !isNativeProgram(image.data(), image.size()))
    return runWithI386Build("bind", args, args[0]);
  if (!isNativeProgram(image.data(), image.size()) &&
      !parseModuleImage(image.data(), image.size(), parsed, &error))
    return std::fprintf(stderr, "krandle bind: %s: not a valid module: %s\n", args[0].c_str(), error.c_str()),
           1;
  std::string runtime = toolDirectory() + "/krandle-runtime";
  if (bundle) {
    if (!makeBundle(image, runtime, args[2], error))
      return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
    return 0;
  }
  if (!readFile(runtime, game, error)) return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  attachModule(game, image);
  if (!writeFile(args[2], game, 0755, error))
    return std::fprintf(stderr, "krandle bind: %s\n", error.c_str()), 1;
  return 0;
}
