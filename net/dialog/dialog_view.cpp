// The start-game dialog's look: a grey dialog face, sunken white fields, raised buttons, disabled
// controls in grey text, the selection in the highlight colour, a frame around the focused control.
#include "net/dialog/dialog_view.h"

#include "gfx/canvas.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/graphics.h"

namespace net {

namespace {
constexpr uint32_t kFace = 0xD4D0C8, kShadow = 0x808080, kDark = 0x404040, kWhite = 0xFFFFFF,
                   kBlack = 0x000000, kGreyText = 0x808080, kHighlight = 0x000080;

struct Px {
  int x, y, w, h;
};
// Both edges are converted and then subtracted, just as hit() compares pixels, so what is drawn is
// what gets clicked. Example: the session list is 15 to 270 pixels across (w 255) and 86 to 219
// down (h 133).
Px px(ControlRect r) {
  return {unitsToX(r.x), unitsToY(r.y), unitsToX(r.x + r.w) - unitsToX(r.x),
          unitsToY(r.y + r.h) - unitsToY(r.y)};
}

void fill(Canvas& c, Px r, uint32_t colour) {
  c.setColor(colour);
  drawRect(c, r.x, r.y, r.w, r.h, true);
}

// A raised bevel has white top and left edges and dark bottom and right edges; a sunken one swaps
// them, with a grey top and left.
void bevel(Canvas& c, Px r, bool raised) {
  c.setColor(raised ? kWhite : kShadow);
  drawLine(c, r.x, r.y, r.x + r.w - 1, r.y);
  drawLine(c, r.x, r.y, r.x, r.y + r.h - 1);
  c.setColor(raised ? kDark : kWhite);
  drawLine(c, r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1);
  drawLine(c, r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1);
}

void text(Canvas& c, int x, int y, std::string_view s, uint32_t colour) {
  c.setColor(colour);
  drawText(c, x, y, s);
}

// 13 is the dialog font's height, used when the canvas has no font.
int textHeight(const Canvas& c) { return c.font ? c.font->height : 13; }

// A dotted frame, with every second pixel set, 2 pixels inside the control.
void focusFrame(Canvas& c, Px r) {
  c.setColor(kBlack);
  for (int x = r.x + 2; x < r.x + r.w - 2; x += 2) {
    drawPlot(c, x, r.y + 2);
    drawPlot(c, x, r.y + r.h - 3);
  }
  for (int y = r.y + 2; y < r.y + r.h - 2; y += 2) {
    drawPlot(c, r.x + 2, y);
    drawPlot(c, r.x + r.w - 3, y);
  }
}

void button(Canvas& c, const StartGameDialogModel& m, ControlId id, std::string_view label, bool enabled) {
  Px r = px(controlRect(id));
  fill(c, r, kFace);
  bevel(c, r, true);
  int w = c.font ? c.font->stringWidth(label) : 0;
  // Without a font the width counts as 0, so the label starts at the centre.
  text(c, r.x + (r.w - w) / 2, r.y + (r.h - textHeight(c)) / 2, label, enabled ? kBlack : kGreyText);
  if (m.focus == id) focusFrame(c, r);
}

void row(Canvas& c, Px r, int index, std::string_view s, bool selected, bool enabled) {
  int h = unitsToY(10);
  Px line{r.x + 2, r.y + 2 + index * h, r.w - 4, h};
  // A row that would not fit whole is not drawn. In the session list (h 133, rows of 16 from +2),
  // rows 0 to 7 fit and row 8, ending at 146, is skipped.
  if (line.y + h > r.y + r.h) return;
  if (selected) fill(c, line, kHighlight);
  text(c, line.x + 2, line.y + (h - textHeight(c)) / 2, s, !enabled ? kGreyText : selected ? kWhite : kBlack);
}
}  // namespace

Font* loadDialogFont(Graphics& g) {
  Font* f = loadFont(g, "MS Sans Serif", 13, 0);
  return f ? f : g.defaultFont;
}

// Drawing order matters: later controls paint over earlier ones.
void drawStartGameDialog(Canvas& c, const StartGameDialogModel& m) {
  c.setViewport(0, 0, c.width(), c.height());
  c.setOrigin(0, 0);
  fill(c, {0, 0, c.width(), c.height()}, kFace);

  text(c, unitsToX(10), unitsToY(11), "Connection", kBlack);
  text(c, unitsToX(10), unitsToY(42), "Games in progress", kBlack);
  text(c, unitsToX(10), unitsToY(144), "Name for new game", kBlack);

  // Session list.
  Px list = px(controlRect(kSessionList));
  fill(c, list, m.listEnabled ? kWhite : kFace);
  bevel(c, list, false);
  for (size_t i = 0; i < m.listItems.size(); ++i)
    row(c, list, static_cast<int>(i), m.listItems[i], m.listEnabled && static_cast<int>(i) == m.listSelection,
        m.listEnabled);
  if (m.focus == kSessionList) focusFrame(c, list);

  // Name edit, with a caret while it has the focus.
  Px edit = px(controlRect(kNameEdit));
  fill(c, edit, m.editEnabled ? kWhite : kFace);
  bevel(c, edit, false);
  std::string_view shown = m.name;
  int room = edit.w - 6;
  while (c.font && !shown.empty() && c.font->stringWidth(shown) > room) shown.remove_prefix(1);
  int ty = edit.y + (edit.h - textHeight(c)) / 2;
  text(c, edit.x + 3, ty, shown, kBlack);
  if (m.focus == kNameEdit) {
    int cx = edit.x + 3 + (c.font ? c.font->stringWidth(shown) : 0);
    c.setColor(kBlack);
    drawLine(c, cx, ty, cx, ty + textHeight(c) - 1);
  }

  button(c, m, kCreate, "Create new game", m.createEnabled);
  button(c, m, kCancel, "Cancel", true);

  // The combo box last: its dropped list lies over the controls below it.
  Px combo = px(controlRect(kConnections));
  fill(c, combo, kWhite);
  bevel(c, combo, false);
  text(c, combo.x + 3, combo.y + (combo.h - textHeight(c)) / 2,
       m.connectionNames[static_cast<size_t>(m.connection)], kBlack);
  // A square arrow button at the right end of the field. The four lines below draw a triangle 7,
  // 5, 3 and 1 pixels wide.
  Px arrow{combo.x + combo.w - combo.h, combo.y + 1, combo.h - 1, combo.h - 2};
  fill(c, arrow, kFace);
  bevel(c, arrow, true);
  c.setColor(kBlack);
  for (int i = 0; i < 4; ++i)
    drawLine(c, arrow.x + arrow.w / 2 - 3 + i, arrow.y + arrow.h / 2 - 2 + i, arrow.x + arrow.w / 2 + 3 - i,
             arrow.y + arrow.h / 2 - 2 + i);
  // The focus frame leaves out the arrow button.
  if (m.focus == kConnections) focusFrame(c, {combo.x, combo.y, combo.w - combo.h, combo.h});
  if (m.dropped) {
    int h = unitsToY(10);
    // The height is the rows plus 2 pixels above and below for row()'s inset; two names give 2 *
    // 16 + 4 = 36. It starts at the combo's bottom, where hit() looks for the rows.
    Px drop{combo.x, combo.y + combo.h, combo.w, static_cast<int>(m.connectionNames.size()) * h + 4};
    fill(c, drop, kWhite);
    c.setColor(kBlack);
    drawRect(c, drop.x, drop.y, drop.w, drop.h, false);
    for (size_t i = 0; i < m.connectionNames.size(); ++i)
      row(c, drop, static_cast<int>(i), m.connectionNames[i], static_cast<int>(i) == m.connection, true);
  }
}

}  // namespace net
