// A small modal window of its own, for the start-game dialog: shows 32-bit XRGB pixels and reports the
// mouse, keys, typed text and the close button. The only window-system code the dialog uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

struct DialogWindowInput {
  enum Kind { None, MouseDown, Key, Text, Close } kind = None;
  int x = 0, y = 0, clicks = 0;
  enum KeyCode { Other, Tab, Up, Down, Space, Backspace, Enter, Escape } key = Other;
  bool shift = false;
  std::string text;
};

class DialogWindow {
 public:
  // Null where no display can show a window (SDL's dummy or offscreen video, or no window at all).
  static std::unique_ptr<DialogWindow> open(const char* title, int width, int height);
  ~DialogWindow();
  void present(const uint8_t* xrgbPixels, int pitchBytes);
  // Waits up to `ms` for input; Kind None when there is none.
  DialogWindowInput next(int ms);
  SDL_Window* window() const { return window_; }

 private:
  DialogWindow() = default;
  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
};
