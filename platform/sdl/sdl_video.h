// The SDL backend of the window system: one SDL window (hidden until a display opens), SDL's video
// displays and modes, the window surface that the front canvas is copied to, and SDL's event queue.
#pragma once
#include <SDL.h>

#include "platform/video_backend.h"

class SdlVideo final : public VideoBackend {
 public:
  SdlVideo();
  ~SdlVideo() override;
  const char* name() const override { return "sdl"; }

  void createWindow(const std::string& title, bool onTop) override;
  void destroyWindow() override;
  bool hasWindow() const override { return window_ != nullptr; }
  SDL_Window* sdlWindow() const override { return window_; }
  void setTitle(const std::string& title) override;
  void setCursorVisible(bool visible) override;

  int displayCount() override;
  DisplayInfo describeDisplay(int display) override;
  PixelFormat desktopFormat(int display, int* refreshHz) override;

  void showWindowed(int cw, int ch, bool scaled) override;
  bool enterFullScreen(int display, int width, int height, int* refreshHz) override;
  bool enterDesktopFullScreen(int display) override;
  void leaveFullScreen() override;
  void minimize() override;
  void restoreAndRaise() override;
  void windowSize(int& cw, int& ch) override;

  int present(const Canvas& front) override;
  uint8_t* windowPixels(int width, int height, const PixelFormat& format, int* pitch) override;
  void forgetCanvases() override;
  void startRefreshTimer(const Canvas* front, std::atomic<uint32_t>* lastShown) override;
  void stopRefreshTimer() override;

  void warpMouseInWindow(int x, int y) override;
  void warpMouseGlobal(int x, int y) override;
  void captureMouse(bool on) override;

  void pumpEvents() override;
  bool nextEvent(VideoEvent& e) override;
  bool waitEvent(VideoEvent& e, int ms) override;
  void pushRequest(int code, uint32_t serial) override;
  void flushRequests() override;
  bool startInput() override;
  void stopInput() override;
  void sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

  bool grabKeyboard(bool on) override;
  bool grabMouse(bool on) override;
  uint32_t mouseButtonsHeld() const override;
  void showSystemCursor(bool visible) override;
  int startJoysticks() override;
  JoystickPort* openJoystick(int index) override;
  void stopJoysticks() override;

 private:
  void translate(const SDL_Event& in, VideoEvent& out) const;
  SDL_Surface* viewOf(const Canvas& c);
  void dropViews();
  void saveWindow();
  int presentScaled(const Canvas& front);
  bool ensureRenderer();  // the scaled presentation's renderer, made on first use
  void dropRenderer();
  static Uint32 refreshTick(Uint32 interval, void* param);

  SDL_Window* window_ = nullptr;
  // Window placement saved before going full screen.
  struct SavedWindow {
    int x = 0, y = 0, w = 0, h = 0;
    bool resizable = false, shown = false;
  } saved_;
  bool shownOnce_ = false;  // the window has shown a windowed display before
  // The scaled window and desktop full screen present through SDL's renderer (the GPU where one
  // exists, else SDL's software renderer) with a streaming texture of the canvas' size and format.
  bool scaling_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  Uint32 textureFormat_ = 0;
  // SDL views of the front canvas' pixel memory (two: full screen exchanges the buffers).
  SDL_Surface* views_[2] = {nullptr, nullptr};
  // The window surface's pixels while a windowed display lives in them (see windowPixels). SDL frees
  // them only inside SDL_GetWindowSurface (after the window changed size) or when the window goes, so
  // while they are lent, present only updates the window and never asks for the surface.
  void* lentPixels_ = nullptr;
  // The 100 ms repaint check.
  SDL_TimerID refreshTimer_ = 0;
  std::atomic<const Canvas*> watched_{nullptr};
  std::atomic<uint32_t>* lastShown_ = nullptr;
  std::atomic<bool> inCallback_{false};
};

// SDL's name of a canvas pixel format.
Uint32 sdlPixelFormatOf(const PixelFormat& f);

// The program's key code of an SDL scancode, 0 for a key that has none.
int keyCodeFromScancode(int scancode);
