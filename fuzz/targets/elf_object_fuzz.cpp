// `krandle build`: an i386 ELF relocatable object read and laid out as a module image.
#include <cstdlib>

#include "host/module_image.h"
#include "tools/krandle/module_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<InputObject> objects(1);
  std::string error;
  if (!loadObject("fuzz.o", std::vector<uint8_t>(data, data + size), objects[0], error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  ModuleImage image;
  if (!buildModule(objects, "main", image, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  // What the builder writes is a well-formed image: `krandle run` must be able to read it back.
  const std::vector<uint8_t> bytes = serializeModuleImage(image);
  ModuleImage reread;
  if (!parseModuleImage(bytes.data(), bytes.size(), reread, &error)) std::abort();
  return 0;
}
