// krandle compile GAME.bb [-o GAME.kmod] [--debug] [--warn] [--emit-c FILE] [--check]
// Without -o the program goes beside the source, with the source's name and .kmod for .bb. What the file
// holds is the build's own program form: an i386 module image, or in a native build a shared object of
// the host's architecture; `krandle run` and `krandle bind` of the same build take either.
#include <cstdio>

#include "compiler/compile.h"
#include "tools/krandle/commands.h"

bool compileToImage(const std::string& tool, const std::string& path, bool debug, bool lint,
                    std::vector<uint8_t>& image) {
  basic::CompileOptions options;
  options.tool = tool;
  options.debug = debug;
  options.lint = lint;
  std::string messages;
  bool ok = basic::compileFile(path, options, image, messages);
  std::fputs(messages.c_str(), stderr);
  return ok;
}

int compileCommand(const Args& args) {
  basic::CompileOptions options;
  std::string input, output;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--debug")
      options.debug = true;
    else if (args[i] == "--warn")
      options.lint = true;
    else if ((args[i] == "-o" || args[i] == "--emit-c") && i + 1 < args.size())
      (args[i] == "-o" ? output : options.keepC) = args[i + 1], ++i;
    else if (args[i] == "--check")
      options.checkOnly = true;
    else if (!args[i].empty() && args[i][0] != '-' && input.empty())
      input = args[i];
    else
      return std::fprintf(stderr, "krandle compile: bad option %s\n", args[i].c_str()), 2;
  }
  if (input.empty()) {
    std::fputs(
        "usage: krandle compile GAME.bb [-o GAME.kmod] [--debug] [--warn] [--emit-c FILE.c] [--check]\n",
        stderr);
    return 2;
  }
  const bool named = !output.empty();
  if (!named) output = (basic::isBasicSource(input) ? input.substr(0, input.size() - 3) : input) + ".kmod";
  std::vector<uint8_t> program;
  std::string messages, error;
  bool ok = basic::compileFile(input, options, program, messages);
  std::fputs(messages.c_str(), stderr);
  if (!ok) return 1;
  if (options.checkOnly) return 0;
  if (!writeFile(output, program, 0644, error))
    return std::fprintf(stderr, "krandle compile: %s\n", error.c_str()), 1;
  // The user did not name the file: say which one was written.
  if (!named) std::printf("krandle compile: wrote %s\n", output.c_str());
  return 0;
}
