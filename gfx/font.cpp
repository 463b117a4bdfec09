// Loading fonts into glyph atlases, measuring and drawing text.
#include "gfx/font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "files/path_resolve.h"
#include "gfx/canvas.h"
#include "gfx/font_raster.h"
#include "gfx/graphics.h"

namespace {

// The face name asked for: the text before the first '.', without its directory; when that leaves
// nothing, the text before the '.' as it is.
std::string faceName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::string(name);
  std::string_view stem = name.substr(0, dot);
  size_t slash = stem.find_last_of("\\/");
  std::string_view base = slash == std::string_view::npos ? stem : stem.substr(slash + 1);
  return std::string(base.empty() ? stem : base);
}

// Draws every glyph white into the atlas at its position, clipped to its own cell, and records its ink
// as horizontal runs, row by row.
void renderGlyphs(const RasterFont& raster, Font& f) {
  Canvas& atlas = *f.atlas;
  uint32_t white = atlas.format.pack(0xFFFFFF);
  int count = f.endChar - f.firstChar;
  f.runStart.assign(count + 1, 0);
  f.runs.clear();
  std::vector<uint8_t> cell;
  for (int i = 0; i < count; ++i) {
    f.runStart[i] = static_cast<uint32_t>(f.runs.size());
    int w = f.widths[i], h = f.height;
    if (w <= 0) continue;
    cell.assign(static_cast<size_t>(w) * h, 0);
    raster.draw(f.firstChar + i, cell.data(), w, w, h, 0, 0);
    int ax = static_cast<int>(f.positions[i] >> 16), ay = static_cast<int>(f.positions[i] & 0xFFFF);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = cell.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w;) {
        if (!row[x]) {
          ++x;
          continue;
        }
        int start = x;
        for (; x < w && row[x]; ++x)
          storePixel(atlas.pixelAddress(ax + x, ay + y), atlas.format.bytesPerPixel, white);
        f.runs.push_back(
            {static_cast<int16_t>(y), static_cast<int16_t>(start), static_cast<int16_t>(x - start)});
      }
    }
  }
  f.runStart[count] = static_cast<uint32_t>(f.runs.size());
  atlas.touch();
}

}  // namespace

int Font::stringWidth(std::string_view text) const {
  int w = 0;
  for (unsigned char c : text) w += width(c);
  return w;
}

Font* loadFont(Graphics& g, std::string_view name, int height, int style) {
  // A font file is drawn with its own face, whatever family name it carries; it is also offered to the
  // face look-up for the life of this display, so its family name finds it afterwards.
  std::string file;
  if (name.find('.') != std::string_view::npos) {
    std::string path = resolvePath(name);
    if (registerFontFile(path.c_str())) {
      g.fontFiles.emplace_back(name);
      file = std::move(path);
    }
  }
  std::string face = faceName(name);
  std::unique_ptr<RasterFont> raster =
      RasterFont::open(face.c_str(), height, style & kFontBold, style & kFontItalic, style & kFontUnderline,
                       file.empty() ? nullptr : file.c_str());
  if (!raster) return nullptr;
  const RasterFontMetrics& m = raster->metrics();

  auto font = std::make_unique<Font>();
  font->graphics = &g;
  font->maxWidth = m.maxWidth;
  font->height = m.height;
  font->firstChar = m.firstChar;
  font->endChar = m.lastChar + 1;
  font->defaultChar = m.defaultChar;
  int count = font->endChar - font->firstChar;
  font->positions.resize(count);
  font->widths.resize(count);

  // Atlas layout: glyphs left to right, a new row of the cell height wherever the next glyph would pass
  // the front buffer's width.
  int frontWidth = g.frontBuffer ? g.frontBuffer->width() : 0;
  int x = 0, y = 0, rowWidth = 0;
  for (int i = 0; i < count; ++i) {
    int w = raster->width(font->firstChar + i);
    if (x != 0 && frontWidth < x + w) {
      y += m.height;
      x = 0;
    }
    font->positions[i] = (static_cast<uint32_t>(x) << 16) | static_cast<uint32_t>(y);
    font->widths[i] = w;
    x += w;
    rowWidth = std::max(rowWidth, x);
  }
  // A position holds x and y in 16 bits each: a font too large for that (cells taller than the
  // display, one glyph a row) cannot be laid out, and fails like an atlas that cannot be made.
  if (y > 0xFFFF || rowWidth > 0xFFFF) return nullptr;
  font->atlas = g.createCanvas(rowWidth, y + m.height, 0);
  if (!font->atlas) return nullptr;
  renderGlyphs(*raster, *font);
  font->atlas->setMaskColor(0xFFFFFF);
  g.fonts.add(font.get());
  return font.release();
}

void freeFont(Graphics& g, Font* font) {
  if (!g.fonts.remove(font)) return;
  g.freeCanvas(font->atlas);
  delete font;
}

namespace {

// Fills the ink runs of each character with the colour, clipped to the viewport. Black is drawn as
// near-black ($000010), as it would be after colouring on a scratch canvas whose mask colour is black.
template <int N>
void fillInk(Canvas& canvas, const Font& f, uint32_t packed, int x, int y, std::string_view sub, IRect& box) {
  const IRect& vp = canvas.viewport;
  uint8_t* pixels = canvas.pixels();
  int pitch = canvas.rowBytes();
  int pos = x;
  for (unsigned char c : sub) {
    int i = f.index(c);
    for (uint32_t r = f.runStart[i], end = f.runStart[i + 1]; r < end; ++r) {
      const Font::InkRun& run = f.runs[r];
      int py = y + run.y;
      if (py < vp.top || py >= vp.bottom) continue;
      int x0 = std::max(pos + run.x, vp.left), x1 = std::min(pos + run.x + run.length, vp.right);
      if (x0 >= x1) continue;
      uint8_t* p = pixels + py * pitch + x0 * N;
      for (int px = x0; px < x1; ++px, p += N) storePixel(p, N, packed);
      box.left = std::min(box.left, x0), box.right = std::max(box.right, x1);
      box.top = std::min(box.top, py), box.bottom = std::max(box.bottom, py + 1);
    }
    pos += f.widths[i];
  }
}

void renderText(Canvas& canvas, Font& f, uint32_t argb, int x, int y, std::string_view sub) {
  uint32_t packed = canvas.format.pack(argb);
  if ((canvas.format.unpack(packed) & 0xFFFFFF) == 0) packed = canvas.format.pack(0x000010);
  x += canvas.originX;
  y += canvas.originY;
  IRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  switch (canvas.format.bytesPerPixel) {
    case 2:
      fillInk<2>(canvas, f, packed, x, y, sub, box);
      break;
    case 3:
      fillInk<3>(canvas, f, packed, x, y, sub, box);
      break;
    default:
      fillInk<4>(canvas, f, packed, x, y, sub, box);
      break;
  }
  if (box.empty()) return;
  canvas.touch();
  if (canvas.mask) canvas.updateMask(box);
}

}  // namespace

void drawText(Canvas& canvas, int x, int y, std::string_view text) {
  Font* f = canvas.font;
  if (!f) return;
  const IRect& vp = canvas.viewport;
  int ty = y + canvas.originY;
  if (ty >= vp.bottom || ty + f->height <= vp.top) return;
  int cur = x + canvas.originX;
  if (cur >= vp.right) return;
  size_t i = 0, n = text.size();
  while (i < n && cur + f->width(text[i]) <= vp.left) {
    x += f->width(text[i]);
    cur += f->width(text[i]);
    ++i;
  }
  size_t j = i;
  while (j < n && cur < vp.right) cur += f->width(text[j++]);
  if (i < j) renderText(canvas, *f, canvas.colorUnpacked(), x, y, text.substr(i, j - i));
}
