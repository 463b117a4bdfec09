// The window system behind a run: one window, its displays and modes, presenting the front canvas, and
// the event pump. Two backends: SDL (a real window; SDL's dummy driver where there is no display) and
// the null one (no window, no displays, no events: displays are canvases in memory that nothing shows).
// backends.cpp chooses one when the run starts. Nothing else in the run-time calls the window system's
// video and event functions.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/pixel_format.h"
#include "input/input_host.h"

class Canvas;
struct SDL_Window;

// One event taken from the queue, in the terms the platform handles.
struct VideoEvent {
  enum Kind : uint8_t {
    Other,        // anything the platform does not handle itself (still counts as an event)
    Request,      // a private request from a host thread: `code`, for run `serial`
    Exposed,      // the window must be repainted
    CloseButton,  // the window's close button
    FocusLost,
    Minimized,
    FocusGained,
    KeyDown,  // `code` is the program's key code (0: none), `repeat` an auto-repeat, `altTab` Alt+Tab
    KeyUp,
    MouseMotion,  // window position (x, y), relative motion (dx, dy)
    ButtonDown,   // `code` 1 left, 2 right, 3 middle, 0 another button
    ButtonUp,
    Wheel,  // `dy` in units of 120 per notch, positive away from the user
  };
  Kind kind = Other;
  bool repeat = false, altTab = false;
  bool otherWindow = false;  // an input event of a window that is not the run's
  int code = 0;
  int x = 0, y = 0, dx = 0, dy = 0;
  uint32_t serial = 0;
};

// A display's name, its distinct mode sizes in the backend's order, and the size of the desktop on it
// (0 x 0 where desktop full screen cannot be shown).
struct DisplayInfo {
  std::string name;
  int desktopWidth = 0, desktopHeight = 0;
  struct Size {
    int width, height;
  };
  std::vector<Size> sizes;
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // "sdl" or "null".
  virtual const char* name() const = 0;

  // The window: created hidden once per run (always on top when asked), destroyed when the run ends.
  virtual void createWindow(const std::string& title, bool onTop) = 0;
  virtual void destroyWindow() = 0;
  virtual bool hasWindow() const = 0;
  // The SDL window, for the message boxes that belong to it and for hosts that look at it; null on
  // the null backend.
  virtual SDL_Window* sdlWindow() const { return nullptr; }
  virtual void setTitle(const std::string& title) = 0;
  virtual void setCursorVisible(bool visible) = 0;

  // Displays and their modes.
  virtual int displayCount() = 0;
  virtual DisplayInfo describeDisplay(int display) = 0;
  // The desktop's pixel format (XRGB 32 when unknown) and refresh rate (60 when unknown).
  virtual PixelFormat desktopFormat(int display, int* refreshHz) = 0;

  // A window of cw x ch client pixels at the display's centre (its top not above the screen), bordered,
  // shown. A `scaled` window is resizable, keeps the size the user gave it when it was shown before, and
  // shows the display scaled into it (see ScaleViewport).
  virtual void showWindowed(int cw, int ch, bool scaled) = 0;
  // Full screen in the display's mode of width x height: false (and the window as it was) when the mode
  // does not exist or cannot be set; `refreshHz` receives the mode's refresh rate.
  virtual bool enterFullScreen(int display, int width, int height, int* refreshHz) = 0;
  // Full screen without a mode change: the window covers the display at the desktop's own mode and the
  // picture is scaled into it as in the scaled window (see ScaleViewport). False when it cannot.
  virtual bool enterDesktopFullScreen(int display) = 0;
  // Back to the window as it was before enterFullScreen or enterDesktopFullScreen.
  virtual void leaveFullScreen() = 0;
  virtual void minimize() = 0;
  virtual void restoreAndRaise() = 0;
  virtual void windowSize(int& cw, int& ch) = 0;

  // Shows the front canvas in the window: scaled into it in the scaled window and desktop full screen,
  // else its top-left client-size part. Returns 0, the backend's error code, or kPresentPixelsLost.
  virtual int present(const Canvas& front) = 0;
  // Memory that the window shows as it is, for an unscaled window whose client area is exactly
  // width x height in `format`: a windowed display's buffer may live there, and presenting it is then
  // only handing it to the window system, with no copy. Null when the window has none to lend.
  // Once the window system takes it back (the window changed size, say), present returns
  // kPresentPixelsLost and the memory stays valid until the next present: the caller moves the
  // canvas out of it first. forgetCanvases ends the loan.
  virtual uint8_t* windowPixels(int width, int height, const PixelFormat& format, int* pitch) {
    (void)width, (void)height, (void)format, (void)pitch;
    return nullptr;
  }
  static constexpr int kPresentPixelsLost = -1000;
  // The canvas memory that present has seen is going away.
  virtual void forgetCanvases() = 0;
  // Every 100 ms, while running: when the front canvas' modification count differs from `lastShown`,
  // the count is stored there and an Exposed event is queued (from a timer thread).
  virtual void startRefreshTimer(const Canvas* front, std::atomic<uint32_t>* lastShown) = 0;
  virtual void stopRefreshTimer() = 0;

  // The mouse pointer: in window position (x, y), or on the whole desktop when there is no window.
  virtual void warpMouseInWindow(int x, int y) = 0;
  virtual void warpMouseGlobal(int x, int y) = 0;
  // Keeps button releases coming while the pointer is outside the window with a button held.
  virtual void captureMouse(bool on) = 0;

  // The event queue. pumpEvents gathers what the window system has; nextEvent takes one (false when the
  // queue is empty); waitEvent blocks up to `ms` for one.
  virtual void pumpEvents() = 0;
  virtual bool nextEvent(VideoEvent& e) = 0;
  virtual bool waitEvent(VideoEvent& e, int ms) = 0;
  // Queues a Request event; safe from any thread.
  virtual void pushRequest(int code, uint32_t serial) = 0;
  virtual void flushRequests() = 0;
  // Keyboard and mouse input: false when the backend cannot deliver it.
  virtual bool startInput() = 0;
  virtual void stopInput() = 0;
  // Sleeps.
  virtual void sleep(int ms) = 0;

  // The input devices' side of the window system (see InputHost, which forwards to these).
  virtual bool grabKeyboard(bool on) = 0;
  virtual bool grabMouse(bool on) = 0;
  virtual uint32_t mouseButtonsHeld() const = 0;
  virtual void showSystemCursor(bool visible) = 0;
  virtual int startJoysticks() = 0;
  virtual JoystickPort* openJoystick(int index) = 0;
  virtual void stopJoysticks() = 0;
};

// Starts SDL's video (once per process): the SDL backend, or null with the reason.
VideoBackend* makeSdlVideo(std::string& reason);
VideoBackend* makeNullVideo();
