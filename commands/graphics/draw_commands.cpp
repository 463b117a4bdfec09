// Graphics commands: drawing state (origin, viewport, colours) and the primitives on the current buffer.
#include "commands/graphics/graphics_parts.h"
#include "gfx/draw.h"
#include "gfx/graphics_state.h"

namespace {

// Components are not clamped: one outside 0..255 spills into the neighbouring channel.
uint32_t rgb(int32_t r, int32_t g, int32_t b) {
  // The alpha byte is 0. For example, rgb(255,128,0) is 0x00FF8000, and rgb(0,256,0) gives
  // 0x00010000, which reads back as red 1, green 0.
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// Null when no display is open; every command here then does nothing.
Canvas* current() { return gfxState.currentBuffer; }

void origin(int32_t x, int32_t y) {
  if (Canvas* c = current()) c->setOrigin(x, y);
}

void viewport(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (Canvas* c = current()) c->setViewport(x, y, w, h);
}

// The colour is kept in gfxState as well as on the canvas, so it is recorded even without a
// buffer.
void setColor(uint32_t argb) {
  gfxState.currentColor = argb;
  if (Canvas* c = current()) c->setColor(argb);
}

void color(int32_t r, int32_t g, int32_t b) { setColor(rgb(r, g, b)); }

// The pixel's value becomes the current colour. With no buffer the colour is left unchanged.
void getColor(int32_t x, int32_t y) {
  if (Canvas* c = current()) setColor(c->readPixel(x, y));
}

// These read the canvas's colour, not gfxState.currentColor. For colour 0x00FF8000 they give red
// 255, green 128 and blue 0.
int32_t colorRed() { return current() ? (current()->colorUnpacked() >> 16) & 0xFF : 0; }
int32_t colorGreen() { return current() ? (current()->colorUnpacked() >> 8) & 0xFF : 0; }
int32_t colorBlue() { return current() ? current()->colorUnpacked() & 0xFF : 0; }

// Like Color, the value is stored globally and on the current canvas, with its components
// unclamped.
void clsColor(int32_t r, int32_t g, int32_t b) {
  gfxState.clsColor = rgb(r, g, b);
  if (Canvas* c = current()) c->setClsColor(gfxState.clsColor);
}

void cls() {
  if (Canvas* c = current()) drawCls(*c);
}

void plot(int32_t x, int32_t y) {
  if (Canvas* c = current()) drawPlot(*c, x, y);
}

void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (Canvas* c = current()) drawLine(*c, x1, y1, x2, y2);
}

// Any nonzero solid fills the shape; the registered default is 1.
void rect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t solid) {
  if (Canvas* c = current()) drawRect(*c, x, y, w, h, solid != 0);
}

void oval(int32_t x, int32_t y, int32_t w, int32_t h, int32_t solid) {
  if (Canvas* c = current()) drawOval(*c, x, y, w, h, solid != 0);
}

}  // namespace

void drawCommands_register(RegisterFn fn) {
  KR_REG(fn, "Origin%x%y", origin);
  KR_REG(fn, "Viewport%x%y%width%height", viewport);
  KR_REG(fn, "Color%red%green%blue", color);
  KR_REG(fn, "GetColor%x%y", getColor);
  KR_REG(fn, "%ColorRed", colorRed);
  KR_REG(fn, "%ColorGreen", colorGreen);
  KR_REG(fn, "%ColorBlue", colorBlue);
  KR_REG(fn, "ClsColor%red%green%blue", clsColor);
  KR_REG(fn, "Cls", cls);
  KR_REG(fn, "Plot%x%y", plot);
  KR_REG(fn, "Line%x1%y1%x2%y2", line);
  KR_REG(fn, "Rect%x%y%width%height%solid=1", rect);
  KR_REG(fn, "Oval%x%y%width%height%solid=1", oval);
}
