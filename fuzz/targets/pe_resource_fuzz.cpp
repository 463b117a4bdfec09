// Windows game executables: the module resource found in a PE file, then read as a module image.
#include <cstdlib>

#include "host/module_image.h"
#include "tools/krandle/pe_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  std::span<const uint8_t> resource;
  std::string error;
  const PeLookup found = findPeResource(file, kResourceTypeRcData, kModuleResourceId, resource, error);
  if (found != PeLookup::Found) {
    if (error.empty()) std::abort();
    return 0;
  }
  // The resource lies inside the file.
  if (resource.data() < data || resource.data() + resource.size() > data + size) std::abort();
  ModuleImage image;
  parseModuleImage(resource.data(), resource.size(), image, &error);
  return 0;
}
