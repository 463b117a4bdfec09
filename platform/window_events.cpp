// What the runtime window does with each SDL event that pollEvents takes from the queue (the private
// requests are handled before this): repaint, the close button, focus changes in full screen, and
// keyboard and mouse events for the input driver.
#include <SDL.h>

#include "input/input_driver.h"
#include "platform/input_events.h"
#include "platform/message_box.h"
#include "platform/platform_runtime.h"

namespace {

bool isKeyboardOrMouse(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

bool isWindowEventOf(const SDL_Event& e, SDL_Window* window, Uint8 which) {
  return e.type == SDL_WINDOWEVENT && window && e.window.windowID == SDL_GetWindowID(window) &&
         e.window.event == which;
}

}  // namespace

void PlatformRuntime::dispatchEvent(const SDL_Event& e) {
  if (isWindowEventOf(e, window, SDL_WINDOWEVENT_EXPOSED)) refreshWindow();
  // The close button. (SDL also queues SDL_QUIT when its last window is closed: that is the same press
  // and is not handled twice.)
  if (isWindowEventOf(e, window, SDL_WINDOWEVENT_CLOSE)) {
    handleCloseButton();
    return;
  }

  if (platformState.graphicsMode == kFullScreen) {
    dispatchFullScreenEvent(e);
    return;
  }
  if (platformState.suspended || !input || !isKeyboardOrMouse(e.type)) return;

  // Keep receiving button releases when the pointer leaves the window with a button held.
  if (e.type == SDL_MOUSEBUTTONDOWN && window) SDL_CaptureMouse(SDL_TRUE);
  feedInputEvent(*this, e);
  if (e.type == SDL_MOUSEBUTTONUP) {
    const Uint32 held =
        SDL_GetMouseState(nullptr, nullptr) &
        (SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE));
    if (!held) SDL_CaptureMouse(SDL_FALSE);
  }
}

// Full screen: losing the focus (another window activated, Alt+Tab) suspends the program, regaining it
// resumes; while the program runs the input devices stay acquired.
void PlatformRuntime::dispatchFullScreenEvent(const SDL_Event& e) {
  if (isWindowEventOf(e, window, SDL_WINDOWEVENT_FOCUS_LOST) ||
      isWindowEventOf(e, window, SDL_WINDOWEVENT_MINIMIZED)) {
    if (!platformState.suspended) suspend();
  } else if (isWindowEventOf(e, window, SDL_WINDOWEVENT_FOCUS_GAINED)) {
    if (platformState.suspended) resume();
  } else if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_ALT)) {
    if (!platformState.suspended) suspend();
  }
  if (platformState.suspended || !input) return;
  input->acquireAll();
  if (isKeyboardOrMouse(e.type)) feedInputEvent(*this, e);
}

// With a close prompt the user confirms first; any answer but OK keeps the program running. Otherwise
// the debugger is detached without being told and the next pollEvents reports the end.
void PlatformRuntime::handleCloseButton() {
  if (!closePrompt.empty() &&
      !showMessageBox(title.c_str(), closePrompt.c_str(), BoxButtons::OkCancel, BoxIcon::Warning, window))
    return;
  asyncEnd();
}
