// Reading a module image out of a .kmod file, a Windows game executable or a bound game.
#include "tools/krandle/module_file.h"

#include <cstring>

#include "host/attached_module.h"
#include "host/native_program.h"
#include "tools/krandle/commands.h"
#include "tools/krandle/pe_resource.h"

bool readModuleFile(const std::string& path, std::vector<uint8_t>& image, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes, error)) return false;
  std::span<const uint8_t> resource;
  std::string why;
  switch (findPeResource(bytes, kResourceTypeRcData, kModuleResourceId, resource, why)) {
    case PeLookup::Found:
      image.assign(resource.begin(), resource.end());
      return true;
    case PeLookup::Malformed:
    case PeLookup::Missing:
      error = path + ": " + why;
      return false;
    case PeLookup::NotPe:
      break;
  }
  // A native program (what a native build's `krandle compile` writes) is its own bytes.
  if (isNativeProgram(bytes.data(), bytes.size())) {
    image = std::move(bytes);
    return true;
  }
  // Another ELF file is a bound game (as a module's code size, "\x7fELF" would claim over a gigabyte).
  if (bytes.size() >= 4 && std::memcmp(bytes.data(),
                                       "\x7f"
                                       "ELF",
                                       4) == 0) {
    if (readAttachedModule(path.c_str(), image, &why)) return true;
    error = why;
    return false;
  }
  image = std::move(bytes);
  return true;
}
