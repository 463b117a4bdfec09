// The text console on the front buffer: Print, Write, Locate and the Input line editor.
#pragma once
#include <string>
#include <string_view>

// Draws text at the console cursor; with newline the cursor then moves to the start of the next line,
// otherwise it moves right by the text's width.
void consoleWrite(std::string_view text, bool newline);
// Prints the prompt and edits one line; returns it (empty when the program must end meanwhile).
std::string consoleInput(std::string_view prompt);
// Moves the cursor, clamped to the front buffer.
void consoleLocate(int x, int y);
