// The graphics module registers its commands in groups, in this fixed order.
#pragma once
#include "runtime/registry.h"

void displayCommands_register(RegisterFn fn);    // drivers, modes, Graphics, buffers, Flip (22)
void canvasCommands_register(RegisterFn fn);     // pixel access, CopyRect, Load/SaveBuffer (11)
void drawCommands_register(RegisterFn fn);       // Origin, Viewport, Color, Cls, Plot, Line, Rect, Oval (13)
void imageCommands_register(RegisterFn fn);      // images (22)
void collisionCommands_register(RegisterFn fn);  // collisions (5)
void transformCommands_register(RegisterFn fn);  // image transforms (5)
void fontCommands_register(RegisterFn fn);       // fonts and Text (8)
void consoleCommands_register(RegisterFn fn);    // Print, Write, Input, Locate, pointer (6)
void movieCommands_register(RegisterFn fn);      // movies (6)

// The Graphics command: opens a display (mode 0 by the debug flag, 1 full screen, 2 window, 3 scaled
// window). Raises "Illegal Graphics mode" or "Unable to set graphics mode". The text console has it
// open 400, 300, 0, 2 when the program prints before opening a display (display_commands.cpp).
void openGraphicsCommand(int width, int height, int depth, int mode);

// The console's view of the event loop and the keyboard (console_commands.cpp).
struct ConsoleEvents;
extern const ConsoleEvents platformConsoleEvents;

// The per-pixel commands, in a file of their own (pixel_fast_commands.cpp); hidden inside the library.
__attribute__((visibility("hidden"))) int32_t readPixelFast(int32_t x, int32_t y, int32_t buffer) noexcept;
__attribute__((visibility("hidden"))) void writePixelFast(int32_t x, int32_t y, int32_t argb,
                                                          int32_t buffer) noexcept;
