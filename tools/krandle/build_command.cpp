// krandle build OBJ... -o OUT.kmod [--entry NAME]
//
// The support object (module_support.h) joins the given objects. Every name the objects refer to must
// then be defined by them or be a run-time routine: otherwise all such names are listed and nothing is
// written, rather than a module that stops at its first call with "Can't find symbol".
#include <cstdio>
#include <set>

#include "host/linker.h"
#include "krandle/host.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/i386_build.h"
#include "tools/krandle/module_builder.h"
#include "tools/krandle/module_support.h"

namespace {

// Names the image refers to that neither the image nor the run-time defines, in order.
std::set<std::string> undefinedNames(const ModuleImage& image) {
  std::set<std::string> defined;
  for (const ImageEntry& s : image.symbols) defined.insert(s.name);
  const LinkTable runtime = runtimeLinkTable(*runtimeGetRuntime());
  std::set<std::string> missing;
  for (const auto* table : {&image.relative, &image.absolute})
    for (const ImageEntry& r : *table)
      if (!defined.count(r.name) && !runtime.count(r.name)) missing.insert(r.name);
  return missing;
}

}  // namespace

int buildCommand(const Args& args) {
  // A native build whose compiler could not make the i386 support object leaves modules to the i386 build.
  if (kModuleSupportObjectSize == 0) return runWithI386Build("build", args, "building a module");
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
  std::vector<InputObject> objects(inputs.size() + 1);
  std::string error;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::vector<uint8_t> bytes;
    if (!readFile(inputs[i], bytes, error) || !loadObject(inputs[i], std::move(bytes), objects[i], error))
      return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  }
  if (!loadObject("(module support)",
                  std::vector<uint8_t>(kModuleSupportObject, kModuleSupportObject + kModuleSupportObjectSize),
                  objects.back(), error))
    return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  ModuleImage image;
  if (!buildModule(objects, entry, image, error))
    return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  const std::set<std::string> missing = undefinedNames(image);
  if (!missing.empty()) {
    std::fprintf(stderr,
                 "krandle build: %zu undefined symbol%s (neither in the objects nor a run-time routine):\n",
                 missing.size(), missing.size() == 1 ? "" : "s");
    for (const std::string& name : missing) std::fprintf(stderr, "  %s\n", name.c_str());
    return 1;
  }
  if (!writeFile(output, serializeModuleImage(image), 0644, error))
    return std::fprintf(stderr, "krandle build: %s\n", error.c_str()), 1;
  return 0;
}
