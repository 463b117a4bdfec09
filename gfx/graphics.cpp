// Graphics: the display's buffers and the registry of everything made on it.
#include "gfx/graphics.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {
int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}
}  // namespace

Graphics::Graphics(int width, int height, const PixelFormat& fmt, bool shared, int hz)
    : format(fmt), sharedBuffers(shared), refreshHz(hz > 0 ? hz : 60), blankEpochNs(monotonicNs()) {
  frontBuffer = new Canvas(this, width, height, format, 0);
  try {
    if (shared)
      backBuffer = new Canvas(this, width, height, format, 0, frontBuffer->pixels(), frontBuffer->rowBytes());
    else
      backBuffer = new Canvas(this, width, height, format, 0);
    canvases.add(frontBuffer);
    canvases.add(backBuffer);
  } catch (...) {
    canvases.remove(frontBuffer);
    delete backBuffer;
    delete frontBuffer;
    throw;
  }
  // Both buffers start cleared to their clear colour (black).
  frontBuffer->fillRaw(frontBuffer->rect, frontBuffer->clsColor);
  backBuffer->fillRaw(backBuffer->rect, backBuffer->clsColor);
  defaultFont = loadDefaultFont(*this);
  frontBuffer->font = backBuffer->font = defaultFont;
}

Graphics::~Graphics() {
  closeAllMovies(*this);
  freeAllFonts(*this);
  canvases.remove(frontBuffer);
  canvases.remove(backBuffer);
  canvases.clear([](Canvas* c) { delete c; });
  // The back buffer may borrow the front's pixels: it goes first.
  delete backBuffer;
  delete frontBuffer;
}

Canvas* Graphics::createCanvas(int width, int height, uint32_t flags, bool clear) {
  if (width <= 0 || height <= 0) return nullptr;
  Canvas* c;
  try {
    c = new Canvas(this, width, height, format, flags);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  try {
    canvases.add(c);
  } catch (const std::bad_alloc&) {
    delete c;
    return nullptr;
  }
  c->font = defaultFont;
  (void)clear;  // new pixel memory is zero: black in every display format
  return c;
}

void Graphics::freeCanvas(Canvas* canvas) {
  if (canvas != frontBuffer && canvas != backBuffer && canvases.remove(canvas)) delete canvas;
}

void Graphics::exchangeBuffers() {
  if (sharedBuffers) return;
  frontBuffer->swapPixels(*backBuffer);
}

// Both buffers follow the move (the back one shares the front's pixels); the video memory figure stays.
void Graphics::rebaseDisplay(uint8_t* to, int pitch, bool owned) {
  const int64_t held = pixelBytes;
  frontBuffer->movePixels(to, pitch, owned, true);
  backBuffer->movePixels(to, pitch, false, false);
  pixelBytes = held;
}

void Graphics::moveDisplayPixels(uint8_t* to, int pitch) {
  if (sharedBuffers && to != frontBuffer->pixels()) rebaseDisplay(to, pitch, false);
}

bool Graphics::ownDisplayPixels() {
  if (!sharedBuffers || frontBuffer->ownsPixels()) return true;
  int pitch;
  size_t bytes;
  uint8_t* own;
  try {
    own = Canvas::allocatePixels(frontBuffer->width(), frontBuffer->height(), format.bytesPerPixel, pitch,
                                 bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  rebaseDisplay(own, pitch, true);
  return true;
}

// Our pixel buffers live in ordinary memory and survive a suspension, so a backup is only a safety copy
// of the visible buffers; nothing is lost if it cannot be made.
void Graphics::backupSurfaces() {}
void Graphics::restoreSurfaces() {}

// The vertical blank is emulated: blanks start every 1/refreshHz seconds from blankEpochNs and last for
// the last 1/20 of the frame; the scan line runs through height lines plus that blank.
namespace {
constexpr int kBlankShare = 20;
}

void Graphics::waitVerticalBlank() {
  int64_t period = 1000000000 / refreshHz;
  int64_t now = monotonicNs();
  int64_t blankStart = period - period / kBlankShare;  // offset of the blank within a frame
  int64_t phase = (now - blankEpochNs) % period;
  int64_t wait = blankStart - phase;
  if (wait <= 0) wait += period;
  timespec ts{static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

bool Graphics::inVerticalBlank() const {
  int64_t period = 1000000000 / refreshHz;
  int64_t phase = (monotonicNs() - blankEpochNs) % period;
  return phase >= period - period / kBlankShare;
}

int Graphics::scanLine() const {
  int64_t period = 1000000000 / refreshHz;
  int64_t phase = (monotonicNs() - blankEpochNs) % period;
  int64_t visible = period - period / kBlankShare;
  if (phase >= visible) return 0;
  return static_cast<int>(phase * frontBuffer->height() / visible);
}

// Video memory has no meaning for buffers in ordinary memory. The estimate: a fixed 256 MiB card of
// which the display's canvases use their pixel bytes.
namespace {
constexpr int64_t kVideoMemory = int64_t{256} << 20;
}
int Graphics::totalVideoMemory() const { return static_cast<int>(kVideoMemory); }
int Graphics::availableVideoMemory() const {
  int64_t free = kVideoMemory - pixelBytes;
  return static_cast<int>(free < 0 ? 0 : free);
}
