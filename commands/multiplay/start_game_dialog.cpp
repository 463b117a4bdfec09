// Runs the start-game dialog in a window of its own, modally: the program waits inside StartNetGame.
#include "commands/multiplay/start_game_dialog.h"

#include <cstdio>

#include "commands/multiplay/multiplay_state.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "net/dialog/dialog_model.h"
#include "net/dialog/dialog_view.h"
#include "net/session/wire_format.h"
#include "platform/dialog_window.h"
#include "platform/message_box.h"
#include "platform/platform_runtime.h"

namespace {

net::DialogInput translate(const DialogWindowInput& w) {
  net::DialogInput in;
  // Every input is stamped with the session clock, including Tick, so the model's timed work such
  // as the refresh has a current time.
  in.nowMs = net::sessionClockMs();
  switch (w.kind) {
    case DialogWindowInput::MouseDown:
      // Two or more clicks in one press become a double click, which is what joins a session.
      in.kind = w.clicks >= 2 ? net::DialogInput::DoubleClick : net::DialogInput::Click;
      in.x = w.x;
      in.y = w.y;
      break;
    case DialogWindowInput::Text:
      in.kind = net::DialogInput::Text;
      in.text = w.text;
      break;
    case DialogWindowInput::Close:
      in.kind = net::DialogInput::Close;
      break;
    case DialogWindowInput::Key:
      in.kind = net::DialogInput::Key;
      switch (w.key) {
        case DialogWindowInput::Tab:
          in.key = w.shift ? net::kKeyBackTab : net::kKeyTab;
          break;
        case DialogWindowInput::Up:
          in.key = net::kKeyUp;
          break;
        case DialogWindowInput::Down:
          in.key = net::kKeyDown;
          break;
        case DialogWindowInput::Space:
          in.key = net::kKeySpace;
          break;
        case DialogWindowInput::Backspace:
          in.key = net::kKeyBackspace;
          break;
        case DialogWindowInput::Enter:
          in.key = net::kKeyEnter;
          break;
        case DialogWindowInput::Escape:
          in.key = net::kKeyEscape;
          break;
        default:
          // Keys the dialog does not use become a Tick, so they still advance the model's clock
          // without acting.
          in.kind = net::DialogInput::Tick;
          break;
      }
      break;
    case DialogWindowInput::None:
      in.kind = net::DialogInput::Tick;
      break;
  }
  return in;
}

}  // namespace

int32_t runStartGameDialog(std::unique_ptr<net::SessionService>& session) {
  // Handles the program window's pending events before the dialog takes over the wait.
  currentPlatform->pollEvents();
  // The window and the drawing surface are sized from the dialog's layout units, so drawing and
  // presenting use the same pixel size.
  int width = net::unitsToX(net::kDialogWidthUnits), height = net::unitsToY(net::kDialogHeightUnits);
  auto window = DialogWindow::open("Start Multiplayer Game", width, height);
  if (!window) {
    // Nobody could answer a window here: the dialog ends as cancelled.
    std::fputs("Start Multiplayer Game: no display to show the dialog on; cancelled\n", stderr);
    // With no window, result 0 leaves the caller's session untouched.
    return 0;
  }
  Graphics g(width, height, pixelFormatXRGB32(), true, 60);
  g.backBuffer->font = net::loadDialogFont(g);
  SDL_Window* owner = window->window();
  // The model gets newSession, so each connection it tries uses the run's session backend; its
  // message boxes are owned by the dialog window.
  net::StartGameDialogModel model(
      newSession,
      [owner](const net::MessageBoxRequest& r) {
        showMessageBox(r.caption.c_str(), r.text.c_str(), BoxButtons::Ok,
                       r.information ? BoxIcon::None : BoxIcon::Warning, owner);
      },
      net::sessionClockMs());
  // Each pass draws, presents, then hands the model one input, or a Tick when none arrives, until
  // the model reports it has ended.
  while (!model.ended()) {
    net::drawStartGameDialog(*g.backBuffer, model);
    window->present(g.backBuffer->pixels(), g.backBuffer->rowBytes());
    model.handle(translate(window->next(100)));
  }
  // The session is taken only for a create or join; on cancel the caller's pointer is left as it
  // was.
  if (model.result() != 0) session = model.takeSession();
  // The dialog window is closed before the platform resumes its own processing and events, so the
  // program continues with no modal window left.
  window.reset();
  currentPlatform->asyncRun();
  currentPlatform->pollEvents();
  return model.result();
}
