// The graphics module's state (one instance) and the internal routines the graphics commands share.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/display_mode.h"
#include "gfx/graphics.h"
#include "runtime/kr_error.h"

struct Image;

struct GraphicsState {
  Graphics* graphics = nullptr;        // the current display
  Canvas* currentBuffer = nullptr;     // where drawing commands draw
  uint32_t currentColor = 0xFFFFFFFF;  // drawing colour, ARGB
  uint32_t clsColor = 0;               // clear colour, ARGB
  Font* currentFont = nullptr;         // font of Text, Print, Write, Input
  int cursorX = 0, cursorY = 0;        // text console cursor, pixels
  bool autoMidHandle = false;
  bool tformFilter = true;
  int gfxDriver = 0;                       // zero-based, set by SetGfxDriver
  bool userGraphics = false;               // the program opened a display with Graphics
  std::vector<DisplayModeInfo> modeCache;  // filled by CountGfxModes
  HandleRegistry<Image> images;            // live images
  Canvas* inputBacking = nullptr;          // canvas used by Input
};
// Hidden inside the library, so the per-pixel commands reach the current buffer with one load.
extern __attribute__((visibility("hidden"))) GraphicsState gfxState;

// Makes canvas the current buffer: text cursor (0, 0); on the canvas origin (0, 0), viewport the whole
// canvas, colour currentColor, clear colour clsColor, font currentFont.
void selectBuffer(Canvas* canvas);

// Frees every live image (a frame that is the current buffer sends the current buffer back to the front
// buffer first), then inputBacking (gfx/image_registry.cpp).
void freeAllImages();

// The canvas a nonzero buffer handle names on the current display, or null.
inline Canvas* findBuffer(int32_t handle) {
  return gfxState.graphics ? gfxState.graphics->canvases.find(handle) : nullptr;
}
// A buffer argument: 0 means the current buffer; any other handle that names no canvas of the display
// raises "Buffer does not exist", in every mode.
Canvas* bufferArg(int32_t handle);
// The buffer argument of the fast pixel commands, which are registered without a thunk: the same, with
// the error leaving the compiled code directly.
[[noreturn, gnu::cold]] Canvas* badBufferDirect() noexcept;
inline Canvas* fastBufferArg(int32_t handle) noexcept {
  if (!handle) return gfxState.currentBuffer;
  Canvas* c = findBuffer(handle);
  if (!c) [[unlikely]]
    return badBufferDirect();
  return c;
}
