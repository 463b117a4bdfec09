// Module images: the bytes of a .kmod file, or of a game executable with a module attached, read and
// linked as `krandle run` and a bound game do. Linking only patches the copied code; nothing runs.
#include <sys/mman.h>

#include <cstdlib>

#include "host/attached_module.h"
#include "host/linker.h"
#include "host/module_image.h"
#include "krandle/host.h"
#include "platform/executable_path.h"
#include "platform/message_box.h"
#include "support/fuzz_file.h"

// The linker's ways of reporting a failure and of finding the game executable belong to a real run;
// the target never reaches them.
bool showMessageBox(const char*, const char*, BoxButtons, BoxIcon, SDL_Window*) { std::abort(); }
std::string executablePath() { std::abort(); }
extern "C" krandle::HostRuntime* runtimeGetRuntime() { std::abort(); }

namespace {

// A few run-time names, so that relocations against them resolve and the patching path runs.
const LinkTable& runtimeTable() {
  static const LinkTable table = {
      {"_fgraphics", 0x1000}, {"_fend", 0x2000}, {"__krStrConst", 0x3000}, {"_fdebuglog", 0x4000}};
  return table;
}

void link(const uint8_t* data, size_t size) {
  ModuleImage image;
  std::string error;
  if (!parseModuleImage(data, size, image, &error)) {
    if (error.empty()) std::abort();  // every refusal says why
    return;
  }
  // What parses serializes back to bytes that parse to the same tables.
  const std::vector<uint8_t> again = serializeModuleImage(image);
  ModuleImage reread;
  if (!parseModuleImage(again.data(), again.size(), reread) || reread.code != image.code ||
      reread.symbols.size() != image.symbols.size() || reread.relative.size() != image.relative.size() ||
      reread.absolute.size() != image.absolute.size())
    std::abort();
  const LinkResult result = linkImage(image, runtimeTable());
  if (result.status == LinkResult::Status::Ok) {
    if (!result.entry) std::abort();
    // The block lives until the process exits in a real run; here it goes with the input.
    munmap(reinterpret_cast<void*>(result.entry), image.code.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  link(data, size);
  // The same bytes as a game executable: the image attached before the trailer, if there is one.
  std::vector<uint8_t> attached;
  if (readAttachedModule(file.write("", data, size).c_str(), attached))
    link(attached.data(), attached.size());
  return 0;
}
