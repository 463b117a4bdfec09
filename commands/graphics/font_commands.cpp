// Graphics commands: fonts, measuring and drawing text.
#include <algorithm>
#include <cstdint>

#include "commands/graphics/graphics_parts.h"
#include "core/strings.h"
#include "gfx/font.h"
#include "gfx/graphics_state.h"

namespace {

// A handle that names no font of the current display is an error in every mode.
Font* fontArg(int32_t handle) {
  Font* f = gfxState.graphics ? gfxState.graphics->fonts.find(handle) : nullptr;
  if (!f) raiseError("Font does not exist");
  return f;
}

int32_t loadFontCommand(StringObject* name, int32_t height, int32_t bold, int32_t italic, int32_t underline) {
  StrArg n(name);
  if (!gfxState.graphics) return 0;
  int style = (bold ? kFontBold : 0) | (italic ? kFontItalic : 0) | (underline ? kFontUnderline : 0);
  return handleOf(loadFont(*gfxState.graphics, n.view(), height, style));
}

void setFont(int32_t handle) {
  Font* f = fontArg(handle);
  gfxState.currentFont = f;
  if (gfxState.currentBuffer) gfxState.currentBuffer->font = f;
}

void freeFontCommand(int32_t handle) {
  Font* f = fontArg(handle);
  Graphics* g = gfxState.graphics;
  if (f == gfxState.currentFont) {
    gfxState.currentFont = g->defaultFont;
    if (gfxState.currentBuffer) gfxState.currentBuffer->font = g->defaultFont;
  }
  freeFont(*g, f);
}

int32_t fontWidth() { return gfxState.currentFont ? gfxState.currentFont->maxWidth : 0; }
int32_t fontHeight() { return gfxState.currentFont ? gfxState.currentFont->height : 0; }

int32_t stringWidth(StringObject* s) {
  StrArg text(s);
  return gfxState.currentFont ? gfxState.currentFont->stringWidth(text.view()) : 0;
}

int32_t stringHeight(StringObject* s) {
  StrArg text(s);
  return fontHeight();
}

// Moves a coordinate back by half a size; near the ends of the integer range the text lies off the
// buffer either way, so the result stops at those ends instead of wrapping around.
int32_t centredOn(int32_t at, int32_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} - size / 2, INT32_MIN, INT32_MAX));
}

void text(int32_t x, int32_t y, StringObject* s, int32_t centreX, int32_t centreY) {
  StrArg text(s);
  Canvas* c = gfxState.currentBuffer;
  Font* f = gfxState.currentFont;
  if (!c || !f) return;
  if (centreX) x = centredOn(x, f->stringWidth(text.view()));
  if (centreY) y = centredOn(y, f->height);
  drawText(*c, x, y, text.view());
}

}  // namespace

void fontCommands_register(RegisterFn fn) {
  KR_REG(fn, "%LoadFont$fontname%height=12%bold=0%italic=0%underline=0", loadFontCommand);
  KR_REG(fn, "SetFont%font", setFont);
  KR_REG(fn, "FreeFont%font", freeFontCommand);
  KR_REG(fn, "%FontWidth", fontWidth);
  KR_REG(fn, "%FontHeight", fontHeight);
  KR_REG(fn, "%StringWidth$string", stringWidth);
  KR_REG(fn, "%StringHeight$string", stringHeight);
  KR_REG(fn, "Text%x%y$text%centre_x=0%centre_y=0", text);
}
