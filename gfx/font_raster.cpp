// Fonts through fontconfig and FreeType.
//
// Byte codes are taken as Windows-1252 text (the encoding programs of this language were written in):
// 128..159 map through the code page's table, the rest are Latin-1. The cell height is the height
// asked for, ascender plus descender, as the text renderer programs were written against sized it.
#include "gfx/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t codePoint(int code) {
  if (code >= 128 && code < 160) return kCp1252High[code - 128];
  return static_cast<uint32_t>(code);
}

constexpr int kFirstChar = 32;
constexpr int kLastChar = 255;
constexpr int kDefaultChar = '?';

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

FcConfig* fontConfig() {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

int roundedPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

// The face that fontconfig chooses for a family name and style.
bool matchFontFace(const char* name, bool bold, bool italic, FontFaceMatch& face) {
  FcConfig* config = fontConfig();
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8 *path = nullptr, *family = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (found) {
    face.file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
    face.family = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family
                      ? reinterpret_cast<const char*>(family)
                      : "";
  }
  FcPatternDestroy(match);
  return found;
}

struct RasterFont::Impl {
  FT_Face face = nullptr;
  bool syntheticBold = false;
  bool syntheticItalic = false;
  bool underline = false;
  int underlineTop = 0;
  int underlineThickness = 1;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  // Loads a glyph as it is drawn (synthetic italic and bold applied) into the face's slot and renders
  // it without smoothing, no taller than `maxRows`: the few glyphs whose ink is taller than the cell (a
  // bar or a symbol that reaches past both the ascender and the descender) are drawn a little smaller,
  // whole, rather than cut. False when FreeType cannot.
  bool renderStyled(FT_UInt glyph, int maxRows) const {
    double scale = 1.0;
    for (int attempt = 0;; ++attempt) {
      if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
      FT_GlyphSlot slot = face->glyph;
      const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
      if (syntheticItalic && outline) FT_GlyphSlot_Oblique(slot);
      if (syntheticBold) FT_GlyphSlot_Embolden(slot);
      if (scale < 1.0) {
        FT_Matrix shrink{static_cast<FT_Fixed>(scale * 65536.0), 0, 0,
                         static_cast<FT_Fixed>(scale * 65536.0)};
        FT_Outline_Transform(&slot->outline, &shrink);
      }
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
      const int rows = static_cast<int>(slot->bitmap.rows);
      if (rows <= maxRows || !outline || attempt == 4) return true;
      scale *= (maxRows - 0.5) / (rows - 0.5);
    }
  }
};

namespace {

// The baseline (in pixels below the cell top) for a cell of `height` pixels whose face puts it at
// `proposed`, given how far the glyphs' ink reaches above it (`inkAbove`) and below it (`inkBelow`):
// the proposed baseline, moved just enough that every glyph keeps all its rows inside the cell. A
// face's rounded ascender can be lower than its tallest glyphs (the digits and brackets of some faces
// at small sizes), and their top row would be lost. Where the ink is taller than the cell altogether,
// the baseline goes between the two limits and draw moves a glyph that would cross an edge inside.
int baselineKeepingInk(int proposed, int height, int inkAbove, int inkBelow) {
  const int lowest = std::max(inkAbove, 0), highest = std::min(height - inkBelow, height);
  if (lowest <= highest) return std::clamp(proposed, lowest, highest);
  return std::clamp(proposed, std::max(highest, 0), std::min(lowest, height));
}

}  // namespace

std::unique_ptr<RasterFont> RasterFont::open(const char* name, int height, bool bold, bool italic,
                                             bool underline, const char* fontFile) {
  // Beyond 65535 pixels FreeType cannot size a face; a height of 0 names no size.
  if (height == 0 || height > 0xFFFF || height < -0xFFFF || !library()) return nullptr;
  // A negative height asks for the character (em) height instead of the cell's, as the text renderer
  // programs were written against took it: the cell is then as tall as the face makes it at that size.
  const int em = height < 0 ? -height : 0;
  FontFaceMatch face;
  if (fontFile)
    face.file = fontFile;  // its first face
  else if (!matchFontFace(name && *name ? name : "courier", bold, italic, face))
    return nullptr;
  const std::string& file = face.file;
  const int index = face.index;

  std::unique_ptr<RasterFont> font(new RasterFont());
  font->impl_ = std::make_unique<Impl>();
  Impl& im = *font->impl_;
  if (FT_New_Face(library(), file.c_str(), index, &im.face) != 0) {
    im.face = nullptr;
    return nullptr;
  }
  FT_Select_Charmap(im.face, FT_ENCODING_UNICODE);
  // The cell (ascender + descender) is exactly the requested height.
  FT_Size_RequestRec request{};
  request.type = em ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_CELL;
  request.height = static_cast<FT_Long>(em ? em : height) << 6;
  if (FT_Request_Size(im.face, &request) != 0) return nullptr;
  if (em)
    height = std::max(
        1, roundedPixels(im.face->size->metrics.ascender) - roundedPixels(im.face->size->metrics.descender));

  im.syntheticBold = bold && !(im.face->style_flags & FT_STYLE_FLAG_BOLD);
  im.syntheticItalic = italic && !(im.face->style_flags & FT_STYLE_FLAG_ITALIC);
  im.underline = underline;

  RasterFontMetrics& m = font->metrics_;
  m.height = height;
  const FT_Size_Metrics& sm = im.face->size->metrics;
  int ascender = roundedPixels(sm.ascender);
  int descender = -roundedPixels(sm.descender);
  // Share any rounding difference so the baseline sits where the cell's proportions put it.
  int total = std::max(1, ascender + descender);
  m.ascent =
      std::clamp(static_cast<int>(std::lround(static_cast<double>(ascender) * height / total)), 0, height);
  m.firstChar = kFirstChar;
  m.lastChar = kLastChar;
  m.defaultChar = kDefaultChar;

  // Widths, and how far the ink of the glyphs as drawn reaches above and below the baseline.
  int maxWidth = 0, inkAbove = 0, inkBelow = 0;
  for (int code = kFirstChar; code <= kLastChar; ++code) {
    uint32_t cp = codePoint(code);
    FT_UInt glyph = cp ? FT_Get_Char_Index(im.face, cp) : 0;
    font->present_[code] = glyph != 0 || code == ' ';
    if (!font->present_[code]) continue;
    if (!im.renderStyled(glyph, height)) {
      font->present_[code] = false;
      continue;
    }
    const FT_GlyphSlot slot = im.face->glyph;
    int w = roundedPixels(slot->advance.x);
    font->widths_[code] = std::max(w, 0);
    maxWidth = std::max(maxWidth, font->widths_[code]);
    if (slot->bitmap.rows > 0 && slot->bitmap.width > 0) {
      inkAbove = std::max(inkAbove, slot->bitmap_top);
      inkBelow = std::max(inkBelow, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
    }
  }
  if (!font->present_[kDefaultChar]) font->present_[kDefaultChar] = true;  // measured as 0 if absent
  for (int code = 0; code < 256; ++code)
    if (code < kFirstChar || !font->present_[code]) font->widths_[code] = font->widths_[kDefaultChar];
  m.maxWidth = maxWidth;
  m.ascent = baselineKeepingInk(m.ascent, height, inkAbove, inkBelow);

  if (im.underline) {
    FT_Fixed scale = sm.y_scale;
    int pos = roundedPixels(FT_MulFix(im.face->underline_position, scale));
    im.underlineThickness = std::max(1, roundedPixels(FT_MulFix(im.face->underline_thickness, scale)));
    im.underlineTop = std::clamp(m.ascent - pos, 0, height - 1);
  }
  return font;
}

RasterFont::~RasterFont() = default;

int RasterFont::width(int code) const { return widths_[code & 0xFF]; }

void RasterFont::draw(int code, uint8_t* pixels, int pitch, int bufferWidth, int bufferHeight, int x,
                      int y) const {
  code &= 0xFF;
  if (code < metrics_.firstChar || !present_[code]) code = metrics_.defaultChar;
  const Impl& im = *impl_;
  int cellWidth = widths_[code];
  auto plot = [&](int px, int py) {
    if (px >= 0 && py >= 0 && px < bufferWidth && py < bufferHeight) pixels[py * pitch + px] = 255;
  };
  FT_UInt glyph = FT_Get_Char_Index(im.face, codePoint(code));
  if (glyph && im.renderStyled(glyph, metrics_.height)) {
    const FT_GlyphSlot slot = im.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int left = x + slot->bitmap_left;
    int top = y + metrics_.ascent - slot->bitmap_top;
    // Only where the font's ink is taller than its cell: a glyph that would cross the top or the bottom
    // moves inside whole (see baselineKeepingInk).
    const int rows = static_cast<int>(bm.rows);
    if (rows <= metrics_.height) top = std::clamp(top, y, y + metrics_.height - rows);
    for (unsigned row = 0; row < bm.rows; ++row) {
      const uint8_t* src = bm.buffer + static_cast<long>(row) * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col)
        if (src[col >> 3] & (0x80 >> (col & 7)))
          plot(left + static_cast<int>(col), top + static_cast<int>(row));
    }
  }
  if (im.underline)
    for (int t = 0; t < im.underlineThickness && im.underlineTop + t < metrics_.height; ++t)
      for (int col = 0; col < cellWidth; ++col) plot(x + col, y + im.underlineTop + t);
}

bool registerFontFile(const char* path) {
  FcConfig* config = fontConfig();
  return config && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path)) == FcTrue;
}

void unregisterFontFiles() {
  if (FcConfig* config = fontConfig()) FcConfigAppFontClear(config);
}
