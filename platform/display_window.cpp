// The display side of the runtime window: opening and closing displays on it (window, scaled window or
// full screen), presenting the front canvas, the 100 ms repaint when the front canvas changed, Flip and
// the system cursor.
//
// In full screen the front buffer was the screen itself: drawing on it showed at once, without Flip. Our
// front canvas is ordinary memory, so the same 100 ms repaint that serves a window also presents it in
// full screen. This and display_drivers.cpp are the only graphics code that calls SDL video.
#include <SDL.h>

#include <atomic>
#include <new>
#include <string>

#include "gfx/graphics.h"
#include "input/input_driver.h"
#include "platform/display_internal.h"
#include "platform/platform_runtime.h"

namespace {

// Window placement saved before going full screen.
struct SavedWindow {
  int x = 0, y = 0, w = 0, h = 0;
  bool resizable = false, shown = false;
};

struct DisplayState {
  SDL_TimerID refreshTimer = 0;
  std::atomic<Canvas*> watched{nullptr};  // front canvas the refresh timer looks at, or null
  std::atomic<bool> inCallback{false};
  SavedWindow saved;
  bool shownOnce = false;  // the window has shown a windowed display before
  // SDL views of the front canvas' pixel memory (two: full screen exchanges the buffers).
  SDL_Surface* views[2] = {nullptr, nullptr};
};
DisplayState ds;

void dropViews() {
  for (SDL_Surface*& s : ds.views) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
  }
}

// An SDL surface over the canvas' current pixel memory, kept while that memory lives.
SDL_Surface* viewOf(const Canvas& c) {
  for (SDL_Surface* s : ds.views)
    if (s && s->pixels == c.pixels()) return s;
  const PixelFormat& f = c.format;
  Uint32 fmt = SDL_MasksToPixelFormatEnum(f.depth, f.redMask, f.greenMask, f.blueMask, f.alphaMask);
  if (f.depth == 24) fmt = SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red in memory
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(c.pixels(), c.width(), c.height(), f.depth, c.rowBytes(), fmt);
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  if (ds.views[0] && ds.views[1]) dropViews();
  ds.views[ds.views[0] ? 1 : 0] = s;
  return s;
}

// The desktop's format as a canvas format; alpha is never part of a display format.
PixelFormat desktopFormat(int display, int* refreshHz) {
  SDL_DisplayMode mode;
  PixelFormat f = pixelFormatXRGB32();
  *refreshHz = 60;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return f;
  if (mode.refresh_rate > 0) *refreshHz = mode.refresh_rate;
  int bpp;
  Uint32 r, g, b, a;
  if (!SDL_PixelFormatEnumToMasks(mode.format, &bpp, &r, &g, &b, &a)) return f;
  int depth = SDL_BYTESPERPIXEL(mode.format) * 8;
  PixelFormat d;
  if (SDL_ISPIXELFORMAT_INDEXED(mode.format) || !d.setup(depth, 0, r, g, b)) return f;
  return d;
}

Uint32 refreshTick(Uint32 interval, void* param) {
  auto* p = static_cast<PlatformRuntime*>(param);
  ds.inCallback.store(true);
  if (Canvas* front = ds.watched.load()) {
    uint32_t m = front->mods();
    if (m != p->lastShown.load()) {
      p->lastShown.store(m);
      // Ask for a repaint on the program's thread (the window's exposure event).
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      e.window.windowID = SDL_GetWindowID(p->window);
      SDL_PushEvent(&e);
    }
  }
  ds.inCallback.store(false);
  return interval;
}

void startRefreshTimer(PlatformRuntime& p) {
  if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
  ds.watched.store(p.graphics->frontBuffer);
  ds.refreshTimer = SDL_AddTimer(100, refreshTick, &p);
}

void stopRefreshTimer() {
  ds.watched.store(nullptr);
  if (ds.refreshTimer) SDL_RemoveTimer(ds.refreshTimer);
  ds.refreshTimer = 0;
  while (ds.inCallback.load()) SDL_Delay(1);  // a tick that already started finishes with the old canvas
}

// Copies the front canvas into the window: stretched to the whole client area when `stretch`, else its
// top-left client-size part. Returns 0 or SDL's error code.
int present(PlatformRuntime& p, bool stretch) {
  if (!p.window || !p.graphics) return 0;
  SDL_Surface* target = SDL_GetWindowSurface(p.window);
  SDL_Surface* source = viewOf(*p.graphics->frontBuffer);
  if (!target || !source) return -1;
  int r;
  if (stretch && (target->w != source->w || target->h != source->h)) {
    r = SDL_BlitScaled(source, nullptr, target, nullptr);
  } else {
    SDL_Rect area{0, 0, std::min(source->w, target->w), std::min(source->h, target->h)};
    r = SDL_BlitSurface(source, &area, target, nullptr);
  }
  if (r == 0) r = SDL_UpdateWindowSurface(p.window);
  return r;
}

// Puts the window's client area of cw x ch at the centre of the display, its top not above the screen.
void placeWindow(SDL_Window* w, int display, int cw, int ch) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = SDL_Rect{0, 0, cw, ch};
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
  int x = bounds.x + (bounds.w - cw) / 2;
  int y = bounds.y + (bounds.h - ch) / 2;
  if (y - top < bounds.y) y = bounds.y + top;
  SDL_SetWindowSize(w, cw, ch);
  SDL_SetWindowPosition(w, x, y);
}

Graphics* openWindowed(PlatformRuntime& p, int width, int height, bool scaled) {
  int hz;
  PixelFormat format = desktopFormat(0, &hz);
  Graphics* g;
  try {
    g = new Graphics(width, height, format, true, hz);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  p.graphics = g;
  platformState.graphicsMode = scaled ? kScaledWindow : kWindow;
  if (p.window) {
    SDL_ShowCursor(p.pointerVisible ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetWindowBordered(p.window, SDL_TRUE);
    SDL_SetWindowResizable(p.window, scaled ? SDL_TRUE : SDL_FALSE);
    int cw = width, ch = height;
    // The scaled window keeps the size the user gave it; the first time it shows the display's size.
    if (scaled && ds.shownOnce) SDL_GetWindowSize(p.window, &cw, &ch);
    placeWindow(p.window, 0, cw, ch);
    SDL_ShowWindow(p.window);
    ds.shownOnce = true;
  }
  p.lastShown.store(g->frontBuffer->mods() - 1);  // nothing shown yet
  startRefreshTimer(p);
  p.refreshWindow();
  return g;
}

// The SDL display mode of width x height on the display, or false.
bool findSdlMode(int display, int width, int height, SDL_DisplayMode* out) {
  int count = SDL_GetNumDisplayModes(display);
  for (int m = 0; m < count; ++m) {
    if (SDL_GetDisplayMode(display, m, out) == 0 && out->w == width && out->h == height) return true;
  }
  return false;
}

bool modeListed(const DisplayDriver& d, int width, int height, int depth) {
  for (const DisplayModeInfo& m : d.modes)
    if (m.width == width && m.height == height && m.depth == depth) return true;
  return false;
}

void restoreWindow(PlatformRuntime& p) {
  SDL_SetWindowFullscreen(p.window, 0);
  SDL_SetWindowBordered(p.window, SDL_TRUE);
  SDL_SetWindowResizable(p.window, ds.saved.resizable ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(p.window, ds.saved.w, ds.saved.h);
  SDL_SetWindowPosition(p.window, ds.saved.x, ds.saved.y);
  if (!ds.saved.shown) SDL_HideWindow(p.window);
}

// Makes the window the mode's size at the display's origin, the area the mode will show. A window
// manager enlarges a full-screen window by itself, but without one (a kiosk X session) nothing does:
// the window would keep its size while SDL takes it for the mode's size and draws for that size, so the
// screen would show a corner of the picture in a small window.
void coverDisplay(SDL_Window* w, int display, int width, int height) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = SDL_Rect{0, 0, width, height};
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, bounds.x, bounds.y);
}

Graphics* openFullScreen(PlatformRuntime& p, int width, int height, int depth) {
  if (!p.window || !p.currentDriver) return nullptr;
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
  SDL_DisplayMode mode;
  if (!findSdlMode(driver.sdlDisplay, width, height, &mode)) return nullptr;

  ds.saved.shown = (SDL_GetWindowFlags(p.window) & SDL_WINDOW_SHOWN) != 0;
  ds.saved.resizable = (SDL_GetWindowFlags(p.window) & SDL_WINDOW_RESIZABLE) != 0;
  SDL_GetWindowPosition(p.window, &ds.saved.x, &ds.saved.y);
  SDL_GetWindowSize(p.window, &ds.saved.w, &ds.saved.h);

  coverDisplay(p.window, driver.sdlDisplay, width, height);
  if (SDL_SetWindowDisplayMode(p.window, &mode) != 0) {
    restoreWindow(p);
    return nullptr;
  }
  SDL_ShowWindow(p.window);
  if (SDL_SetWindowFullscreen(p.window, SDL_WINDOW_FULLSCREEN) != 0) {
    restoreWindow(p);
    return nullptr;
  }
  Graphics* g;
  try {
    g = new Graphics(width, height, pixelFormatForDepth(depth), false,
                     mode.refresh_rate > 0 ? mode.refresh_rate : 60);
  } catch (const std::bad_alloc&) {
    restoreWindow(p);
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);
  p.graphics = g;
  platformState.graphicsMode = kFullScreen;
  if (p.input) p.input->acquireAll();
  present(p, true);
  p.lastShown.store(g->frontBuffer->mods());
  startRefreshTimer(p);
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
  if (currentDriver || (windowed && drivers.empty() && !window)) {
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
  stopRefreshTimer();
  dropViews();
  delete g;
  graphics = nullptr;
  if (fullScreen && window) {
    restoreWindow(*this);
    SDL_ShowCursor(pointerVisible ? SDL_ENABLE : SDL_DISABLE);
  }
  currentDriver = nullptr;
  platformState.graphicsMode = kNoDisplay;
  platformState.modeChanging = false;
}

void PlatformRuntime::refreshWindow() {
  int mode = platformState.graphicsMode;
  if (mode == kNoDisplay) return;
  present(*this, mode != kWindow);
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
      while (graphics->inVerticalBlank()) SDL_Delay(0);
      graphics->waitVerticalBlank();
    }
    graphics->exchangeBuffers();
    graphics->frontBuffer->touch();
    lastShown.store(graphics->frontBuffer->mods());
    int r = present(*this, true);
    if (r != 0) debugLog(("Flip Failed! Return code:" + std::to_string(r & 0x7FFF)).c_str());
  }
}

void PlatformRuntime::moveMouse(int x, int y) {
  int mode = platformState.graphicsMode;
  if (!window || mode == kNoDisplay) {
    SDL_WarpMouseGlobal(x, y);
    return;
  }
  if (mode == kScaledWindow && graphics) {
    int cw, ch;
    SDL_GetWindowSize(window, &cw, &ch);
    x = static_cast<int>(int64_t{x} * cw / graphics->frontBuffer->width());
    y = static_cast<int>(int64_t{y} * ch / graphics->frontBuffer->height());
  }
  SDL_WarpMouseInWindow(window, x, y);
}
