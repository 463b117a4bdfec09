// The text console on the front buffer: Print, Write, Locate and the Input line editor.
#pragma once
#include <string>
#include <string_view>

// What the console needs of the event loop and the keyboard, which sit above the graphics objects: the
// graphics commands provide it while a display can be open.
struct ConsoleEvents {
  bool (*pump)();        // handles pending events; false when the program must end
  bool (*wait)(int ms);  // waits while handling events; false when the program must end
  // The oldest queued key press, 0 if none; `ch` receives its character under the modifiers held
  // when it happened (0 if none).
  int (*nextPress)(int* ch);
  bool (*isDown)(int code);    // whether the key is held
  int (*keyToChar)(int code);  // the key's character under the held modifiers, 0 if none
};
// Installs (or with null removes) the console's events.
void setConsoleEvents(const ConsoleEvents* events);
// Installs (or with null removes) what opens a display when the program prints before it has opened
// one: the graphics commands open a 400 x 300 window as their Graphics command would.
void setConsoleDisplayOpener(void (*open)());

// Draws text at the console cursor; with newline the cursor then moves to the start of the next line,
// otherwise it moves right by the text's width.
void consoleWrite(std::string_view text, bool newline);
// Prints the prompt and edits one line; returns it (empty when the program must end meanwhile).
std::string consoleInput(std::string_view prompt);
// Moves the cursor, clamped to the front buffer.
void consoleLocate(int x, int y);
