// The display side of the run's window: opening and closing displays on it (window, scaled window or
// full screen), presenting the front canvas, the 100 ms repaint when the front canvas changed, Flip and
// the system cursor. The window system's side of each step is the video backend's.
//
// In full screen the front buffer was the screen itself: drawing on it showed at once, without Flip. Our
// front canvas is ordinary memory, so the same 100 ms repaint that serves a window also presents it in
// full screen.
#include <new>
#include <string>

#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/display_internal.h"
#include "platform/platform_runtime.h"
#include "platform/scale_viewport.h"
#include "platform/video_backend.h"

namespace {

int present(PlatformRuntime& p) {
  if (!p.graphics) return 0;
  int r = p.video->present(*p.graphics->frontBuffer);
  if (r == VideoBackend::kPresentPixelsLost) {
    // The window took back the memory the display lived in: the display moves, pixels and all, into
    // memory of its own and is presented from there on. Without memory for that it stays put (the
    // window's memory is still valid) and shows nothing new.
    if (!p.graphics->ownDisplayPixels()) return r;
    p.video->forgetCanvases();
    r = p.video->present(*p.graphics->frontBuffer);
  }
  return r;
}

Graphics* openWindowed(PlatformRuntime& p, int width, int height, bool scaled) {
  int hz;
  PixelFormat format = p.video->desktopFormat(0, &hz);
  Graphics* g;
  try {
    g = new Graphics(width, height, format, true, hz);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  p.graphics = g;
  platformState.graphicsMode = scaled ? kScaledWindow : kWindow;
  if (p.video->hasWindow()) {
    p.video->setCursorVisible(p.pointerVisible);
    // The scaled window keeps the size the user gave it; the first time it shows the display's size.
    p.video->showWindowed(width, height, scaled);
    // Unscaled, the display's one buffer lives in the window's own memory where the window offers it,
    // so that Flip and the repaint hand it over without copying.
    int pitch = 0;
    if (!scaled)
      if (uint8_t* shown = p.video->windowPixels(width, height, format, &pitch))
        g->moveDisplayPixels(shown, pitch);
  }
  p.lastShown.store(g->frontBuffer->mods() - 1);  // nothing shown yet
  p.video->startRefreshTimer(g->frontBuffer, &p.lastShown);
  p.refreshWindow();
  return g;
}

bool modeListed(const DisplayDriver& d, int width, int height, int depth) {
  for (const DisplayModeInfo& m : d.modes)
    if (m.width == width && m.height == height && m.depth == depth) return true;
  return false;
}

Graphics* openFullScreen(PlatformRuntime& p, int width, int height, int depth) {
  if (!p.video->hasWindow() || !p.currentDriver) return nullptr;
  const DisplayDriver& driver = *p.currentDriver;
  // Depth 0: the first of 16, 24 and 32 that can be set. Every depth is drawn by the same software
  // routines, so each scores the same and the first settable one is kept.
  if (depth == 0) {
    for (int d : {16, 24, 32})
      if (modeListed(driver, width, height, d)) {
        depth = d;
        break;
      }
  }
  if (!modeListed(driver, width, height, depth)) return nullptr;
  // A real mode switch where the display offers the size and the window system grants it; else (a size
  // listed for desktop full screen, a window system that refuses mode changes) the desktop keeps its
  // mode and the picture is scaled into it.
  int hz = 60;
  if (!p.video->enterFullScreen(driver.display, width, height, &hz)) {
    if (!p.video->enterDesktopFullScreen(driver.display)) return nullptr;
    p.video->desktopFormat(driver.display, &hz);
  }
  Graphics* g;
  try {
    g = new Graphics(width, height, pixelFormatForDepth(depth), false, hz);
  } catch (const std::bad_alloc&) {
    p.video->leaveFullScreen();
    return nullptr;
  }
  p.video->setCursorVisible(false);
  p.graphics = g;
  platformState.graphicsMode = kFullScreen;
  if (p.input) p.input->acquireAll();
  present(p);
  p.lastShown.store(g->frontBuffer->mods());
  p.video->startRefreshTimer(g->frontBuffer, &p.lastShown);
  return g;
}

}  // namespace

Graphics* PlatformRuntime::openGraphics(int width, int height, int depth, int driverIndex, int flags) {
  if (graphics) return nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  platformState.modeChanging = true;
  ensureDisplayDrivers(*this);
  bool windowed = flags & 1;
  int index = windowed ? 0 : driverIndex;
  currentDriver = index >= 0 && index < static_cast<int>(drivers.size()) ? &drivers[index] : nullptr;
  Graphics* g = nullptr;
  if (currentDriver || (windowed && drivers.empty() && !video->hasWindow())) {
    g = windowed ? openWindowed(*this, width, height, (flags & 2) != 0)
                 : openFullScreen(*this, width, height, depth);
  }
  if (!g) currentDriver = nullptr;
  platformState.modeChanging = false;
  return g;
}

void PlatformRuntime::closeGraphics(Graphics* g) {
  if (!g || g != graphics) return;
  platformState.modeChanging = true;
  bool fullScreen = platformState.graphicsMode == kFullScreen;
  if (fullScreen && input) input->unacquireAll();
  video->stopRefreshTimer();
  video->forgetCanvases();
  delete g;
  graphics = nullptr;
  if (fullScreen && video->hasWindow()) {
    video->leaveFullScreen();
    video->setCursorVisible(pointerVisible);
  }
  currentDriver = nullptr;
  platformState.graphicsMode = kNoDisplay;
  platformState.modeChanging = false;
}

void PlatformRuntime::refreshWindow() {
  int mode = platformState.graphicsMode;
  if (mode == kNoDisplay) return;
  present(*this);
}

void PlatformRuntime::flip(bool vwait) {
  if (!graphics) return;
  int mode = platformState.graphicsMode;
  if (mode == kScaledWindow || mode == kWindow) {
    if (vwait) graphics->waitVerticalBlank();
    graphics->frontBuffer->setMods(graphics->backBuffer->mods());
    uint32_t m = graphics->frontBuffer->mods();
    if (m != lastShown.load()) {
      lastShown.store(m);
      refreshWindow();
    }
  } else if (mode == kFullScreen) {
    if (vwait) {
      while (graphics->inVerticalBlank()) video->sleep(0);
      graphics->waitVerticalBlank();
    }
    graphics->exchangeBuffers();
    graphics->frontBuffer->touch();
    lastShown.store(graphics->frontBuffer->mods());
    int r = present(*this);
    if (r != 0) debugLog(("Flip Failed! Return code:" + std::to_string(r & 0x7FFF)).c_str());
  }
}

void PlatformRuntime::moveMouse(int x, int y) {
  int mode = platformState.graphicsMode;
  if (!video->hasWindow() || mode == kNoDisplay) {
    video->warpMouseGlobal(x, y);
    return;
  }
  if (mode == kScaledWindow && graphics) {
    int cw, ch, w = graphics->frontBuffer->width(), h = graphics->frontBuffer->height();
    video->windowSize(cw, ch);
    ScaleViewport::fit(cw, ch, w, h).toWindow(x, y, w, h, x, y);
  }
  video->warpMouseInWindow(x, y);
}
