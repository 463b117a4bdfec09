// The text console. Every console command runs between prepare and finish: the front buffer is drawn
// on with origin, handle and viewport reset, whatever buffer is current, and put back afterwards.
#include "gfx/console.h"

#include <algorithm>

#include "gfx/font.h"
#include "gfx/graphics_state.h"
#include "runtime/kr_error.h"
#include "runtime/monotonic_clock.h"

namespace {

// Set by setConsoleEvents. While it is null, programRunning is false, finish pumps nothing, and
// KeyReader::next returns 0 at once, so consoleInput gives back an empty string.
const ConsoleEvents* events = nullptr;
// Called by prepare before any drawing, but only when the program has no graphics of its own
// (gfxState.userGraphics is false).
void (*openDisplay)() = nullptr;

// The front buffer's drawing state as it was before the console command.
struct SavedState {
  // Null when prepare found no front buffer; nothing was changed, so finish then only pumps
  // events.
  Canvas* front = nullptr;
  int originX = 0, originY = 0, handleX = 0, handleY = 0;
  IRect viewport;
};

int fontHeight() { return gfxState.currentFont ? gfxState.currentFont->height : 0; }

int textWidth(std::string_view text) {
  return gfxState.currentFont ? gfxState.currentFont->stringWidth(text) : 0;
}

// Resets origin, handle and viewport so that text lands at surface coordinates. Scroll example:
// height 480, font height 16, cursorY 470 gives over = 6; the cursor moves to 464, rows 6..479 are
// copied up to row 0, and rows 474..479 are filled with the clear colour.
SavedState prepare() {
  if (!gfxState.userGraphics && openDisplay) openDisplay();
  SavedState s;
  Canvas* f = gfxState.graphics ? gfxState.graphics->frontBuffer : nullptr;
  if (!f) return s;
  s.front = f;
  s.originX = f->originX, s.originY = f->originY, s.handleX = f->handleX, s.handleY = f->handleY;
  s.viewport = f->viewport;
  f->setOrigin(0, 0);
  f->setHandle(0, 0);
  f->viewport = f->rect;
  if (f != gfxState.currentBuffer) {
    f->font = gfxState.currentFont;
    f->setColor(gfxState.currentColor);
  }
  // Scroll up by exactly the overflow when the next line would pass the bottom.
  int fh = fontHeight();
  int over = gfxState.cursorY + fh - f->height();
  if (over > 0) {
    gfxState.cursorY = f->height() - fh;
    // When the overflow is the whole height or more, nothing is copied; the max(0, …) then makes
    // the band below cover the whole surface.
    if (over < f->height()) f->blit(0, 0, *f, 0, over, f->width(), f->height() - over, true);
    IRect band{0, std::max(0, f->height() - over), f->width(), f->height()};
    f->fillRaw(band, f->format.pack(gfxState.clsColor));
    // fillRaw leaves modCount alone, so the scroll is marked here.
    f->touch();
    f->setColor(gfxState.currentColor);
  }
  return s;
}

// Puts back the state that prepare saved. If the pump reports that the program must end,
// endQuietly is called.
void finish(const SavedState& s) {
  if (Canvas* f = s.front) {
    f->viewport = s.viewport;
    f->setHandle(s.handleX, s.handleY);
    f->setOrigin(s.originX, s.originY);
    if (f == gfxState.currentBuffer) f->setColor(gfxState.currentColor);
  }
  if (events && !events->pump()) endQuietly();
}

bool programRunning() { return events && events->pump(); }

// Waits for the next character while blinking the caret; 0 when the program must end.
class KeyReader {
 public:
  // The caret blinks in 320 ms phases: even phases draw an inverse block, odd ones copy the cell
  // back from row 0 of the backing. For example, 650 ms after the start gives phase 2, so the
  // caret is on.
  int next(Canvas& f, Canvas& backing, const std::string& text, size_t caret, int cursorY) {
    Font* font = gfxState.currentFont;
    int fh = font->height;
    int caretX = gfxState.cursorX + font->stringWidth(std::string_view(text).substr(0, caret));
    std::string under = caret < text.size() ? text.substr(caret, 1) : std::string();
    // The caret is as wide as the character under it, or as wide as "X" past the end of the text.
    int caretWidth = font->stringWidth(under.empty() ? "X" : under);
    uint64_t start = monotonicMillis64();
    int64_t lastPhase = -1;
    while (programRunning()) {
      uint64_t now = monotonicMillis64();
      int64_t phase = static_cast<int64_t>((now - start) / 320);
      if (phase != lastPhase) {
        lastPhase = phase;
        if (phase & 1) {
          // Caret off: the saved line's cell back, and the character over it.
          f.blit(caretX, cursorY, backing, caretX, 0, caretWidth, fh, true);
          f.setColor(gfxState.currentColor);
          drawText(f, caretX, cursorY, under);
        } else {
          // Caret on: a block in the inverse of the clear colour, the character in the clear colour.
          f.fillClipped(IRect{caretX, cursorY, caretX + caretWidth, cursorY + fh},
                        f.format.pack(gfxState.clsColor ^ 0xFFFFFF));
          f.touch();
          f.setColor(gfxState.clsColor);
          drawText(f, caretX, cursorY, under);
          f.setColor(gfxState.currentColor);
        }
      }
      {
        int ch = 0;
        int code = events->nextPress(&ch);
        // A new character is returned at once and becomes the repeat candidate, with a 280 ms
        // first delay.
        if (ch) {
          repeatCode_ = code;
          repeatDelay_ = 280;
          repeatStart_ = now;
          return ch;
        }
        if (repeatCode_) {
          // Releasing the key stops the repeat.
          if (!events->isDown(repeatCode_)) {
            repeatCode_ = 0;
          } else if (now - repeatStart_ > repeatDelay_) {
            if (int rc = events->keyToChar(repeatCode_)) {
              // repeatStart_ advances by the delay rather than jumping to now, so repeats keep
              // their cadence: a key held from t = 0 repeats after 280 ms, then every 40 ms.
              repeatStart_ += repeatDelay_;
              repeatDelay_ = 40;
              return rc;
            }
          }
        }
      }
      // A failed wait ends the loop with 0, which consoleInput treats as the program ending.
      if (!events->wait(20)) break;
    }
    return 0;
  }

 private:
  // 0 means no key is repeating.
  int repeatCode_ = 0;
  uint64_t repeatDelay_ = 280;
  uint64_t repeatStart_ = 0;
};

}  // namespace

void setConsoleEvents(const ConsoleEvents* e) { events = e; }

void setConsoleDisplayOpener(void (*open)()) { openDisplay = open; }

void consoleWrite(std::string_view text, bool newline) {
  SavedState s = prepare();
  if (s.front) {
    drawText(*s.front, gfxState.cursorX, gfxState.cursorY, text);
    if (newline) {
      gfxState.cursorX = 0;
      gfxState.cursorY += fontHeight();
    } else {
      gfxState.cursorX += textWidth(text);
    }
  }
  finish(s);
}

// Clamps the cursor to 0..width and 0..height; with no front buffer, both become 0.
void consoleLocate(int x, int y) {
  Canvas* f = gfxState.graphics ? gfxState.graphics->frontBuffer : nullptr;
  int w = f ? f->width() : 0, h = f ? f->height() : 0;
  gfxState.cursorX = std::clamp(x, 0, w);
  gfxState.cursorY = std::clamp(y, 0, h);
}

std::string consoleInput(std::string_view prompt) {
  SavedState s = prepare();
  Font* font = gfxState.currentFont;
  Graphics* g = gfxState.graphics;
  if (!s.front || !font || !g) {
    finish(s);
    return {};
  }
  Canvas& f = *s.front;
  int fh = font->height;
  Canvas*& backing = gfxState.inputBacking;
  // The backing is reused while it is wide enough and two font rows tall. Row 0 holds the line as
  // it was after the prompt; row 1 is scratch for the redraw.
  if (!backing || backing->width() < f.width() || backing->height() < 2 * fh) {
    if (backing) g->freeCanvas(backing);
    backing = g->createCanvas(f.width(), 2 * fh, 0);
    if (!backing) {
      finish(s);
      return {};
    }
  }
  drawText(f, gfxState.cursorX, gfxState.cursorY, prompt);
  gfxState.cursorX += font->stringWidth(prompt);
  backing->font = font;
  backing->setColor(gfxState.currentColor);
  // Saves the cursor line, prompt included, before any input is drawn over it.
  backing->blit(0, 0, f, 0, gfxState.cursorY, f.width(), fh, true);

  std::string text;
  size_t caret = 0;
  KeyReader reader;
  for (bool done = false; !done;) {
    int key = reader.next(f, *backing, text, caret, gfxState.cursorY);
    switch (key) {
      // Key codes: 13 accepts the text, 0 (program ending) discards it, 27 clears it, 30 and 31
      // move the caret right and left, 8 deletes before the caret, 4 deletes at the caret, and 1
      // and 2 go to the start and the end. Any other key is inserted only when the font has a
      // glyph for it.
      case 13:
        done = true;
        break;
      case 0:
        text.clear();
        done = true;
        break;
      case 27:
        text.clear();
        caret = 0;
        break;
      case 30:
        if (caret < text.size()) ++caret;
        break;
      case 31:
        if (caret > 0) --caret;
        break;
      case 8:
        if (caret > 0) text.erase(--caret, 1);
        break;
      case 1:
        caret = 0;
        break;
      case 2:
        caret = text.size();
        break;
      case 4:
        if (caret < text.size()) text.erase(caret, 1);
        break;
      default:
        if (font->hasChar(key)) text.insert(caret++, 1, static_cast<char>(key));
        break;
    }
    // Redraw the line: the saved row into the backing's second row, the text over it, then onto F.
    backing->blit(0, fh, *backing, 0, 0, f.width(), fh, true);
    drawText(*backing, gfxState.cursorX, fh, text);
    f.blit(0, gfxState.cursorY, *backing, 0, fh, f.width(), fh, true);
  }
  // After input, the cursor moves to the start of the next line.
  gfxState.cursorX = 0;
  gfxState.cursorY += fh;
  finish(s);
  return text;
}
