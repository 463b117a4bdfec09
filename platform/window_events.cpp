// What the run does with each event that pollEvents takes from the video backend's queue (the private
// requests are handled before this): repaint, the close button, focus changes in full screen, and
// keyboard and mouse events for the input driver.
#include "input/input_driver.h"
#include "platform/input_events.h"
#include "platform/message_box.h"
#include "platform/platform_runtime.h"
#include "platform/video_backend.h"

namespace {

bool isKeyboardOrMouse(const VideoEvent& e) {
  return e.kind >= VideoEvent::KeyDown && e.kind <= VideoEvent::Wheel;
}

}  // namespace

void PlatformRuntime::dispatchEvent(const VideoEvent& e) {
  if (e.kind == VideoEvent::Exposed) refreshWindow();
  // The close button (the window system's quit event, queued when its last window closes, is the same
  // press and is not handled twice).
  if (e.kind == VideoEvent::CloseButton) {
    handleCloseButton();
    return;
  }

  if (platformState.graphicsMode == kFullScreen) {
    dispatchFullScreenEvent(e);
    return;
  }
  if (platformState.suspended || !input || !isKeyboardOrMouse(e)) return;

  // Keep receiving button releases when the pointer leaves the window with a button held.
  if (e.kind == VideoEvent::ButtonDown) video->captureMouse(true);
  feedInputEvent(*this, e);
  if (e.kind == VideoEvent::ButtonUp && !(video->mouseButtonsHeld() & 7)) video->captureMouse(false);
}

// Full screen: losing the focus (another window activated, Alt+Tab) suspends the program, regaining it
// resumes; while the program runs the input devices stay acquired.
void PlatformRuntime::dispatchFullScreenEvent(const VideoEvent& e) {
  if (e.kind == VideoEvent::FocusLost || e.kind == VideoEvent::Minimized) {
    if (!platformState.suspended) suspend();
  } else if (e.kind == VideoEvent::FocusGained) {
    if (platformState.suspended) resume();
  } else if (e.kind == VideoEvent::KeyUp && e.altTab) {
    if (!platformState.suspended) suspend();
  }
  if (platformState.suspended || !input) return;
  input->acquireAll();
  if (isKeyboardOrMouse(e)) feedInputEvent(*this, e);
}

// With a close prompt the user confirms first; any answer but OK keeps the program running. Otherwise
// the debugger is detached without being told and the next pollEvents reports the end.
void PlatformRuntime::handleCloseButton() {
  if (!closePrompt.empty() &&
      !showMessageBox(title.c_str(), closePrompt.c_str(), BoxButtons::OkCancel, BoxIcon::Warning, window))
    return;
  asyncEnd();
}
