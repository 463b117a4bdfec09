// `krandle build`: an i386 ELF relocatable object read and laid out as a module image.
#include <cstdlib>

#include "host/module_image.h"
#include "tools/krandle/module_builder.h"

constexpr uint64_t kMaxZeroFilled = 1u << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<InputObject> objects(1);
  std::string error;
  if (!loadObject("fuzz.o", std::vector<uint8_t>(data, data + size), objects[0], error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Zero-filled data (.bss, common symbols) may legitimately make a module of up to 256 MB, which the
  // module image holds as bytes; a few bytes of object can declare it. Laying out, writing and reading
  // back even 16 MB took 0.3-0.7 s under the fuzzer's instrumentation, near its one-second limit on a
  // busy machine, so objects of more than 1 MB of it are left out here (the builder checks its 256 MB
  // limit before it allocates anything).
  uint64_t zeroFilled = 0;
  for (const elf::Section& s : objects[0].object.sections)
    if (s.type == elf::SHT_NOBITS) zeroFilled += s.size;
  for (const elf::Symbol& s : objects[0].object.symbols)
    if (s.shndx == elf::SHN_COMMON) zeroFilled += s.size;
  if (zeroFilled > kMaxZeroFilled) return 0;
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
