// Graphics commands: the text console and the mouse pointer.
#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "gfx/console.h"
#include "input/input_driver.h"
#include "input/keyboard_device.h"
#include "platform/platform_runtime.h"

namespace {

// Null when there is no platform, no input driver or no keyboard, which the console's key
// callbacks treat as no key at all.
KeyboardDevice* keyboard() {
  InputDriver* input = currentPlatform ? currentPlatform->input : nullptr;
  return input ? input->keyboard() : nullptr;
}

// Write and Print differ only in the flag passed to consoleWrite.
void writeCommand(StringObject* s) {
  StrArg text(s);
  consoleWrite(text.view(), false);
}

void print(StringObject* s) {
  StrArg text(s);
  consoleWrite(text.view(), true);
}

StringObject* input(StringObject* prompt) {
  StrArg p(prompt);
  std::string line = consoleInput(p.view());
  return newString(line);
}

void locate(int32_t x, int32_t y) { consoleLocate(x, y); }

void showPointer() { currentPlatform->setPointerVisible(true); }
void hidePointer() { currentPlatform->setPointerVisible(false); }

}  // namespace

// The console's event callbacks; each first checks for a platform or keyboard, so without one
// polling and delays return false and no key is read.
const ConsoleEvents platformConsoleEvents = {
    [] { return currentPlatform && currentPlatform->pollEvents(); },
    [](int ms) { return currentPlatform && currentPlatform->delay(ms); },
    [](int* ch) {
      KeyboardDevice* k = keyboard();
      uint8_t modifiers;
      // A code of 0 means no event and gives the character 0 without asking keyToChar.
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

// Print and Input default their text to the empty string, so both can be called bare.
void consoleCommands_register(RegisterFn fn) {
  KR_REG(fn, "Write$string", writeCommand);
  KR_REG(fn, "Print$string=\"\"", print);
  KR_REG(fn, "$Input$prompt=\"\"", input);
  KR_REG(fn, "Locate%x%y", locate);
  KR_REG(fn, "ShowPointer", showPointer);
  KR_REG(fn, "HidePointer", hidePointer);
}
