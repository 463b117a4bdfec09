// The SDL window: creation, displays and modes, windowed and full-screen placement, presenting the
// front canvas through the window surface, and the 100 ms repaint check.
#include <algorithm>
#include <string>

#include "gfx/canvas.h"
#include "gfx/pixel_ops.h"
#include "platform/sdl/sdl_video.h"

namespace {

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

// The SDL display mode of width x height on the display, or false.
bool findSdlMode(int display, int width, int height, SDL_DisplayMode* out) {
  int count = SDL_GetNumDisplayModes(display);
  for (int m = 0; m < count; ++m) {
    if (SDL_GetDisplayMode(display, m, out) == 0 && out->w == width && out->h == height) return true;
  }
  return false;
}

// Copies the canvas into the window surface with the run-time's own routines where they give the same
// pixels as SDL's blit, faster: a copy between equal 32-bit formats, and the conversion of a 16-bit
// display to the desktop's X8R8G8B8 (the one pass a 16-bit full-screen frame costs). False for any other
// pair of formats, which SDL converts.
bool copyFrame(const Canvas& front, SDL_Surface& target) {
  const Uint32 to = target.format->format;
  const int w = std::min(front.width(), target.w), h = std::min(front.height(), target.h);
  auto* d = static_cast<uint8_t*>(target.pixels);
  const PixelFormat& f = front.format;
  if (to == SDL_PIXELFORMAT_RGB888 && f.depth == 16 && f.redMask == 0xF800 && f.greenMask == 0x07E0 &&
      f.blueMask == 0x001F) {
    convert565ToXrgb32(d, target.pitch, front.pixels(), front.rowBytes(), w, h);
    return true;
  }
  if (f.depth == 32 && to == sdlPixelFormatOf(f)) {
    copyPixels(d, target.pitch, front.pixels(), front.rowBytes(), 4, w, h);
    return true;
  }
  return false;
}

}  // namespace

void SdlVideo::createWindow(const std::string& title, bool onTop) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (onTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  window_ = SDL_CreateWindow(title.c_str(), 0, 0, 1, 1, flags);
}

void SdlVideo::destroyWindow() {
  stopRefreshTimer();
  forgetCanvases();
  dropRenderer();
  if (!window_) return;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlVideo::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlVideo::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

int SdlVideo::displayCount() { return std::max(SDL_GetNumVideoDisplays(), 0); }

DisplayInfo SdlVideo::describeDisplay(int index) {
  DisplayInfo d;
  const char* name = SDL_GetDisplayName(index);
  d.name = name && *name ? name : "Display " + std::to_string(index + 1);
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(index, &desktop) == 0) {
    d.desktopWidth = desktop.w;
    d.desktopHeight = desktop.h;
  }
  int count = SDL_GetNumDisplayModes(index);
  for (int m = 0; m < count; ++m) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(index, m, &mode) != 0) continue;
    bool seen = std::any_of(d.sizes.begin(), d.sizes.end(), [&](const DisplayInfo::Size& s) {
      return s.width == mode.w && s.height == mode.h;
    });
    if (!seen) d.sizes.push_back({mode.w, mode.h});
  }
  return d;
}

// Alpha is never part of a display format.
PixelFormat SdlVideo::desktopFormat(int display, int* refreshHz) {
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

void SdlVideo::showWindowed(int cw, int ch, bool scaled) {
  if (!window_) return;
  scaling_ = scaled;
  if (!scaled) dropRenderer();
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowResizable(window_, scaled ? SDL_TRUE : SDL_FALSE);
  if (scaled && shownOnce_) SDL_GetWindowSize(window_, &cw, &ch);
  placeWindow(window_, 0, cw, ch);
  SDL_ShowWindow(window_);
  shownOnce_ = true;
}

bool SdlVideo::enterFullScreen(int display, int width, int height, int* refreshHz) {
  if (!window_) return false;
  SDL_DisplayMode mode;
  if (!findSdlMode(display, width, height, &mode)) return false;
  saveWindow();

  coverDisplay(window_, display, width, height);
  if (SDL_SetWindowDisplayMode(window_, &mode) != 0) {
    leaveFullScreen();
    return false;
  }
  SDL_ShowWindow(window_);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
    leaveFullScreen();
    return false;
  }
  *refreshHz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return true;
}

void SdlVideo::saveWindow() {
  saved_.shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
  saved_.resizable = (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0;
  SDL_GetWindowPosition(window_, &saved_.x, &saved_.y);
  SDL_GetWindowSize(window_, &saved_.w, &saved_.h);
}

// The desktop keeps its mode; the window covers the display (see coverDisplay) and the picture is scaled.
bool SdlVideo::enterDesktopFullScreen(int display) {
  if (!window_) return false;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  saveWindow();
  SDL_SetWindowFullscreen(window_, 0);
  // The renderer first: making one may replace the window by one that OpenGL can draw in, and SDL
  // puts a replacement where the window last was while windowed. A window manager then moves it to
  // cover the screen; without one it would stay there.
  ensureRenderer();
  coverDisplay(window_, display, bounds.w, bounds.h);
  SDL_ShowWindow(window_);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    leaveFullScreen();
    return false;
  }
  scaling_ = true;
  return true;
}

void SdlVideo::leaveFullScreen() {
  if (!window_) return;
  if (scaling_) {
    scaling_ = false;
    dropRenderer();
  }
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowResizable(window_, saved_.resizable ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(window_, saved_.w, saved_.h);
  SDL_SetWindowPosition(window_, saved_.x, saved_.y);
  if (!saved_.shown) SDL_HideWindow(window_);
}

void SdlVideo::minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlVideo::restoreAndRaise() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void SdlVideo::windowSize(int& cw, int& ch) {
  cw = ch = 0;
  if (window_) SDL_GetWindowSize(window_, &cw, &ch);
}

Uint32 sdlPixelFormatOf(const PixelFormat& f) {
  if (f.depth == 24) return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red in memory
  return SDL_MasksToPixelFormatEnum(f.depth, f.redMask, f.greenMask, f.blueMask, f.alphaMask);
}

// An SDL surface over the canvas' current pixel memory, kept while that memory lives.
SDL_Surface* SdlVideo::viewOf(const Canvas& c) {
  for (SDL_Surface* s : views_)
    if (s && s->pixels == c.pixels()) return s;
  const PixelFormat& f = c.format;
  const Uint32 fmt = sdlPixelFormatOf(f);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(c.pixels(), c.width(), c.height(), f.depth, c.rowBytes(), fmt);
  if (!s) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  if (views_[0] && views_[1]) dropViews();
  views_[views_[0] ? 1 : 0] = s;
  return s;
}

void SdlVideo::dropViews() {
  for (SDL_Surface*& s : views_) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
  }
}

void SdlVideo::forgetCanvases() {
  lentPixels_ = nullptr;
  dropViews();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

// Unscaled, the canvas is copied into SDL's window surface in one blit (a 16-bit canvas is converted to
// the window's format on the way: the frame's one conversion pass) and the surface is shown. A full-
// screen window that the window system has not given the mode's size gets the picture stretched.
int SdlVideo::present(const Canvas& front) {
  if (!window_) return 0;
  if (lentPixels_ && front.pixels() == lentPixels_) {
    // The canvas is the window surface: only show it. SDL refuses while the surface is invalid (the
    // window changed size); the pixels are still there for the caller to move out.
    return SDL_UpdateWindowSurface(window_) == 0 ? 0 : kPresentPixelsLost;
  }
  if (scaling_) return presentScaled(front);
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  SDL_Surface* source = viewOf(front);
  if (!target || !source) return -1;
  int r;
  bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullScreen && (target->w != source->w || target->h != source->h)) {
    r = SDL_BlitScaled(source, nullptr, target, nullptr);
  } else if (!SDL_MUSTLOCK(target) && copyFrame(front, *target)) {
    r = 0;
  } else {
    SDL_Rect area{0, 0, std::min(source->w, target->w), std::min(source->h, target->h)};
    r = SDL_BlitSurface(source, &area, target, nullptr);
  }
  if (r == 0) r = SDL_UpdateWindowSurface(window_);
  return r;
}

uint8_t* SdlVideo::windowPixels(int width, int height, const PixelFormat& format, int* pitch) {
  if (!window_ || scaling_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return nullptr;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || SDL_MUSTLOCK(target) || target->w != width || target->h != height) return nullptr;
  if (target->format->format != sdlPixelFormatOf(format)) return nullptr;
  lentPixels_ = target->pixels;
  *pitch = target->pitch;
  return static_cast<uint8_t*>(lentPixels_);
}

Uint32 SdlVideo::refreshTick(Uint32 interval, void* param) {
  auto* v = static_cast<SdlVideo*>(param);
  v->inCallback_.store(true);
  if (const Canvas* front = v->watched_.load()) {
    uint32_t m = front->mods();
    if (m != v->lastShown_->load()) {
      v->lastShown_->store(m);
      // Ask for a repaint on the program's thread (the window's exposure event).
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      e.window.windowID = SDL_GetWindowID(v->window_);
      SDL_PushEvent(&e);
    }
  }
  v->inCallback_.store(false);
  return interval;
}

void SdlVideo::startRefreshTimer(const Canvas* front, std::atomic<uint32_t>* lastShown) {
  if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
  lastShown_ = lastShown;
  watched_.store(front);
  refreshTimer_ = SDL_AddTimer(100, refreshTick, this);
}

void SdlVideo::stopRefreshTimer() {
  watched_.store(nullptr);
  if (refreshTimer_) SDL_RemoveTimer(refreshTimer_);
  refreshTimer_ = 0;
  while (inCallback_.load()) SDL_Delay(1);  // a tick that already started finishes with the old canvas
}

void SdlVideo::warpMouseInWindow(int x, int y) {
  if (window_) SDL_WarpMouseInWindow(window_, x, y);
}

void SdlVideo::warpMouseGlobal(int x, int y) { SDL_WarpMouseGlobal(x, y); }

void SdlVideo::captureMouse(bool on) {
  if (!on) {
    SDL_CaptureMouse(SDL_FALSE);
  } else if (window_) {
    SDL_CaptureMouse(SDL_TRUE);
  }
}
