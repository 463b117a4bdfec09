// The start-game dialog's controls and behaviour, apart from any window: input arrives as DialogInput
// (from the window, or injected by tests), drawing is dialog_view.cpp's. Positions are dialog units,
// turned into pixels by kUnitX / kUnitY.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/session/session_service.h"

namespace net {

// Pixels per dialog unit, times 8: a dialog unit is a quarter of the average character width and an
// eighth of the character height of the dialog font (6 x 13 pixels).
inline constexpr int kUnitX8 = 12;
inline constexpr int kUnitY8 = 13;
inline int unitsToX(int du) { return du * kUnitX8 / 8; }
inline int unitsToY(int du) { return du * kUnitY8 / 8; }

inline constexpr int kDialogWidthUnits = 190;
inline constexpr int kDialogHeightUnits = 199;

enum ControlId {
  kNone = 0,
  kCancel = 1011,
  kCreate = 1012,
  kNameEdit = 1013,
  kSessionList = 1014,
  kConnections = 1015
};

struct ControlRect {
  int x, y, w, h;  // dialog units
};
ControlRect controlRect(ControlId id);

struct DialogInput {
  enum Kind { Click, DoubleClick, Key, Text, Close, Tick } kind = Tick;
  int x = 0, y = 0;    // pixels inside the dialog (Click, DoubleClick)
  int key = 0;         // Key: one of the codes below
  std::string text;    // Text: what was typed
  uint64_t nowMs = 0;  // every input carries the time, so the refresh timer needs no clock of its own
};
enum DialogKey {
  kKeyTab = 1,
  kKeyBackTab,
  kKeyUp,
  kKeyDown,
  kKeySpace,
  kKeyBackspace,
  kKeyEnter,
  kKeyEscape
};

struct MessageBoxRequest {
  std::string text, caption;
  bool information = false;  // else a warning
};

class StartGameDialogModel {
 public:
  using SessionFactory = std::function<std::unique_ptr<SessionService>()>;
  using MessageBoxFn = std::function<void(const MessageBoxRequest&)>;
  StartGameDialogModel(SessionFactory factory, MessageBoxFn messageBox, uint64_t nowMs);

  void handle(const DialogInput& in);
  bool ended() const { return result_ >= 0; }
  int result() const { return result_ < 0 ? 0 : result_; }
  // On 1 and 2: the started session.
  std::unique_ptr<SessionService> takeSession() { return std::move(session_); }

  // What the view draws.
  std::vector<std::string> connectionNames;
  int connection = 0;                  // selected combo item
  bool dropped = false;                // the combo's list is open
  std::vector<std::string> listItems;  // session names, or "<no games found>"
  std::vector<SessionInfo> sessions;
  int listSelection = -1;
  bool listEnabled = false, editEnabled = false, createEnabled = false;
  std::string name;
  ControlId focus = kConnections;
  bool timerRunning = false;

  // Where a pixel lies: a control, or a combo item when the combo is dropped (item in `item`).
  ControlId hit(int x, int y, int& item) const;

 private:
  void resetDialog();
  void closeSession();
  bool selectConnection();
  bool refreshSessions();
  void createGame();
  void joinSelectedGame();
  void cancel();
  void chooseConnection(int index);
  void moveFocus(int step);
  bool focusable(ControlId id) const;

  SessionFactory factory_;
  MessageBoxFn messageBox_;
  std::unique_ptr<SessionService> session_;
  uint64_t now_ = 0;
  uint64_t nextRefresh_ = 0;
  int result_ = -1;
};

}  // namespace net
