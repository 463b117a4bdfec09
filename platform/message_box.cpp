// Message boxes through SDL. A box is shown only where a person can see it: SDL's video must be able to
// reach a real display (not the dummy or offscreen driver). Everywhere else, and when SDL cannot show
// the box, the caption and text go to standard error and the answer is OK, so that a headless run never
// waits for a click.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isHeadlessDriver(const char* name) {
  return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0);
}

bool displayCanShowBox() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !isHeadlessDriver(SDL_GetCurrentVideoDriver());
  // Before video is up (the linker's messages), SDL would try a display of its own: honour the driver
  // the environment chose, and do not try without any display to talk to.
  if (isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void writeToStandardError(const char* caption, const char* text) {
  if (caption && *caption)
    std::fprintf(stderr, "%s: %s\n", caption, text);
  else
    std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
}

}  // namespace

bool showMessageBox(const char* caption, const char* text, BoxButtons buttons, BoxIcon icon,
                    SDL_Window* owner) {
  if (!text) text = "";
  if (!caption) caption = "";
  if (!displayCanShowBox()) {
    writeToStandardError(caption, text);
    return true;
  }
  enum { kCancel = 0, kOk = 1 };
  const SDL_MessageBoxButtonData okCancel[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kOk, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"},
  };
  const SDL_MessageBoxButtonData okOnly[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk, "OK"},
  };
  Uint32 flags = icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                 : icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR
                                          : SDL_MESSAGEBOX_INFORMATION;
  // A hidden owner would keep the box out of sight on some window managers.
  if (owner && !(SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) owner = nullptr;
  SDL_MessageBoxData box{};
  box.flags = flags;
  box.window = owner;
  box.title = caption;
  box.message = text;
  box.numbuttons = buttons == BoxButtons::OkCancel ? 2 : 1;
  box.buttons = buttons == BoxButtons::OkCancel ? okCancel : okOnly;
  int answer = -1;
  if (SDL_ShowMessageBox(&box, &answer) != 0) {
    writeToStandardError(caption, text);
    return true;
  }
  // Closing an OK/Cancel box without a button counts as Cancel.
  return buttons == BoxButtons::Ok || answer == kOk;
}
