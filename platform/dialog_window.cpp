// The start-game dialog's window on SDL.
#include "platform/dialog_window.h"

#include <SDL.h>

#include <cstring>

// Returns null before making a window when SDL reports no current video driver or its dummy or
// offscreen driver, and also when SDL_CreateWindow fails; the destructor then skips the null
// window.
std::unique_ptr<DialogWindow> DialogWindow::open(const char* title, int width, int height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return nullptr;
  std::unique_ptr<DialogWindow> w(new DialogWindow);
  w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (!w->window_) return nullptr;
  // The size is kept because present reads the caller's pixels as exactly width_ by height_.
  w->width_ = width;
  w->height_ = height;
  SDL_RaiseWindow(w->window_);
  // Typed characters then arrive as SDL_TEXTINPUT events, which next reports as Text.
  SDL_StartTextInput();
  return w;
}

DialogWindow::~DialogWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

void DialogWindow::present(const uint8_t* pixels, int pitch) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // Wraps the caller's pixels without copying them, using the caller's pitch, and frees the
  // wrapper right after the blit, so the pixels need only outlive this call.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width_, height_, 32,
                                                           pitch, SDL_PIXELFORMAT_RGB888);
  if (source) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
  }
  // Runs even when the wrapper could not be made, so the window then shows its unchanged surface.
  SDL_UpdateWindowSurface(window_);
}

DialogWindowInput DialogWindow::next(int ms) {
  DialogWindowInput in;
  SDL_Event e;
  uint32_t id = SDL_GetWindowID(window_);
  // Takes at most one event per call, so a timeout gives None. An event for another window or of
  // an unhandled type is removed from the queue and also gives None.
  if (!SDL_WaitEventTimeout(&e, ms)) return in;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Only the left button counts; clicks is SDL's count, for example 2 for a double click.
      if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
      in.kind = DialogWindowInput::MouseDown;
      in.x = e.button.x;
      in.y = e.button.y;
      in.clicks = e.button.clicks;
      break;
    case SDL_TEXTINPUT:
      if (e.text.windowID != id) break;
      in.kind = DialogWindowInput::Text;
      in.text = e.text.text;
      break;
    case SDL_KEYDOWN:
      if (e.key.windowID != id) break;
      in.kind = DialogWindowInput::Key;
      in.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      switch (e.key.keysym.sym) {
        case SDLK_TAB:
          in.key = DialogWindowInput::Tab;
          break;
        case SDLK_UP:
          in.key = DialogWindowInput::Up;
          break;
        case SDLK_DOWN:
          in.key = DialogWindowInput::Down;
          break;
        case SDLK_SPACE:
          in.key = DialogWindowInput::Space;
          break;
        case SDLK_BACKSPACE:
          in.key = DialogWindowInput::Backspace;
          break;
        case SDLK_RETURN:
          in.key = DialogWindowInput::Enter;
          break;
        case SDLK_ESCAPE:
          in.key = DialogWindowInput::Escape;
          break;
        // An unlisted key gives None rather than Key with Other.
        default:
          in.kind = DialogWindowInput::None;
          break;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE)
        in.kind = DialogWindowInput::Close;
      break;
    // Quitting closes the dialog whichever window it came from.
    case SDL_QUIT:
      in.kind = DialogWindowInput::Close;
      break;
    default:
      break;
  }
  return in;
}
