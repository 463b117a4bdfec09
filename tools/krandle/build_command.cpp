// krandle build OBJ... -o OUT.kmod [--entry NAME]
#include <cstdio>

#include "tools/krandle/commands.h"
#include "tools/krandle/module_builder.h"

int buildCommand(const Args& args) {
  std::vector<std::string> inputs;
  std::string output, entry = "main";
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--entry") && i + 1 < args.size()) {
      std::string& target = args[i] == "-o" ? output : entry;
      target = args[++i];
    } else if (args[i] == "-o" || args[i] == "--entry" || (args[i].size() > 1 && args[i][0] == '-'))
      return std::fprintf(stderr, "krandle build: bad option %s\n", args[i].c_str()), 2;
    else
      inputs.push_back(args[i]);
  }
  if (inputs.empty() || output.empty() || entry.empty()) {
    std::fputs("usage: krandle build OBJ... -o OUT.kmod [--entry NAME]\n", stderr);
    return 2;
  }
  std::vector<InputObject> objects(inputs.size());
  std::string error;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::vector<uint8_t> bytes;
    if (!readFile(inputs[i], bytes, error) || !loadObject(inputs[i], std::move(bytes), objects[i], error))
      return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  }
  ModuleImage image;
  if (!buildModule(objects, entry, image, error) ||
      !writeFile(output, serializeModuleImage(image), 0644, error))
    return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  return 0;
}
