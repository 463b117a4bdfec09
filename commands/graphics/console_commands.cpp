// Graphics commands: the text console and the mouse pointer.
#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "gfx/console.h"
#include "input/input_driver.h"
#include "input/keyboard_device.h"
#include "platform/platform_runtime.h"

namespace {

KeyboardDevice* keyboard() {
  InputDriver* input = currentPlatform ? currentPlatform->input : nullptr;
  return input ? input->keyboard() : nullptr;
}

void cmdWrite(StringObject* s) {
  StrArg text(s);
  consoleWrite(text.view(), false);
}

void cmdPrint(StringObject* s) {
  StrArg text(s);
  consoleWrite(text.view(), true);
}

StringObject* cmdInput(StringObject* prompt) {
  StrArg p(prompt);
  std::string line = consoleInput(p.view());
  return newString(line);
}

void cmdLocate(int32_t x, int32_t y) { consoleLocate(x, y); }

void cmdShowPointer() { currentPlatform->setPointerVisible(true); }
void cmdHidePointer() { currentPlatform->setPointerVisible(false); }

}  // namespace

const ConsoleEvents platformConsoleEvents = {
    [] { return currentPlatform && currentPlatform->pollEvents(); },
    [](int ms) { return currentPlatform && currentPlatform->delay(ms); },
    [](int* ch) {
      KeyboardDevice* k = keyboard();
      uint8_t modifiers;
      const int code = k ? static_cast<int>(k->nextEvent(modifiers)) : 0;
      *ch = code ? currentPlatform->input->keyToChar(code, modifiers) : 0;
      return code;
    },
    [](int code) {
      KeyboardDevice* k = keyboard();
      return k && k->isDown(code);
    },
    [](int code) { return keyboard() ? currentPlatform->input->keyToChar(code) : 0; },
};

void consoleCommands_register(RegisterFn fn) {
  KR_REG(fn, "Write$string", cmdWrite);
  KR_REG(fn, "Print$string=\"\"", cmdPrint);
  KR_REG(fn, "$Input$prompt=\"\"", cmdInput);
  KR_REG(fn, "Locate%x%y", cmdLocate);
  KR_REG(fn, "ShowPointer", cmdShowPointer);
  KR_REG(fn, "HidePointer", cmdHidePointer);
}
