// Creating the eleven modules in their fixed order, and destroying them in reverse.
#include "host/module_lifecycle.h"

#include <string>

#include "platform/platform_runtime.h"
#include "runtime/modules.h"

namespace {

// create returns false when the module could not start, and failure is the text used in the
// startup error.
struct ModuleEntry {
  bool (*create)();
  void (*destroy)();
  const char* failure;
};

// The order is significant: createModules walks it forward, and both teardown paths walk it
// backward.
const ModuleEntry kModules[] = {
    {basic_create, basic_destroy, "basic_create failed"},
    {math_create, math_destroy, "math_create failed"},
    {string_create, string_destroy, "string_create failed"},
    {stream_create, stream_destroy, "stream_create failed"},
    {sockets_create, sockets_destroy, "sockets_create failed"},
    {filesystem_create, filesystem_destroy, "filesystem_create failed"},
    {bank_create, bank_destroy, "bank_create failed"},
    {graphics_create, graphics_destroy, "graphics_create failed"},
    {input_create, input_destroy, "input_create failed"},
    {audio_create, audio_destroy, "audio_create failed"},
    {multiplay_create, multiplay_destroy, "multiplay_create failed"},
};
constexpr int kModuleCount = sizeof(kModules) / sizeof(kModules[0]);

}  // namespace

bool createModules() {
  for (int i = 0; i < kModuleCount; ++i) {
    if (kModules[i].create()) continue;
    // Static, so the text behind c_str() stays valid after this function returns.
    static std::string message;
    message = std::string("Startup Error: ") + kModules[i].failure;
    currentPlatform->endWithMessage(message.c_str());
    while (--i >= 0) kModules[i].destroy();
    return false;
  }
  return true;
}

// Calls every destroy, so it must only follow a createModules that returned true.
void destroyModules() {
  for (int i = kModuleCount - 1; i >= 0; --i) kModules[i].destroy();
}
