// The start-game dialog's behaviour: choosing a connection, the session list refreshed every second,
// creating a game, joining one with a double click, cancelling.
#include "net/dialog/dialog_model.h"

namespace net {

namespace {
// Hit-testing the field at its closed height keeps clicks below it for the session list and name
// edit; the dropped rows are tested on their own in hit().
constexpr int kComboClosedUnits = 12;  // the combo box's own height; its 60 units include the list
constexpr int kItemUnits = 10;         // one row of the session list or of the dropped combo list
constexpr size_t kMaxNameChars = 259;  // what the name edit hands over
const char* const kTcpIpName = "TCP/IP (local network)";
}  // namespace

// Unknown ids give an empty rect, which no pixel can fall inside, so hit() never returns them.
ControlRect controlRect(ControlId id) {
  switch (id) {
    case kConnections:
      return {10, 22, 170, kComboClosedUnits};
    case kSessionList:
      return {10, 53, 170, 82};
    case kNameEdit:
      return {10, 155, 170, 12};
    case kCreate:
      return {10, 178, 67, 14};
    case kCancel:
      return {135, 178, 45, 14};
    default:
      return {0, 0, 0, 0};
  }
}

// The dialog starts with "<no connection>" chosen and no session; resetDialog makes focus and the
// enabled flags agree with that.
StartGameDialogModel::StartGameDialogModel(SessionFactory factory, MessageBoxFn messageBox, uint64_t nowMs)
    : factory_(std::move(factory)), messageBox_(std::move(messageBox)), now_(nowMs) {
  // The first entry is always "<no connection>"; ours is the one network service there is.
  connectionNames = {"<no connection>", kTcpIpName};
  resetDialog();
}

// The dropped list is tested first because it lies over the controls below the combo. Example with
// two names: the top is unitsToY(34) = 55 and a row is unitsToY(10) = 16 pixels, so y = 75 gives
// item (75 - 55) / 16 = 1, the TCP/IP entry.
ControlId StartGameDialogModel::hit(int x, int y, int& item) const {
  item = -1;
  if (dropped) {
    ControlRect c = controlRect(kConnections);
    int top = unitsToY(c.y + c.h);
    int rows = static_cast<int>(connectionNames.size());
    if (x >= unitsToX(c.x) && x < unitsToX(c.x + c.w) && y >= top && y < top + rows * unitsToY(kItemUnits)) {
      item = (y - top) / unitsToY(kItemUnits);
      return kConnections;
    }
  }
  for (ControlId id : {kConnections, kSessionList, kNameEdit, kCreate, kCancel}) {
    ControlRect r = controlRect(id);
    if (x >= unitsToX(r.x) && x < unitsToX(r.x + r.w) && y >= unitsToY(r.y) && y < unitsToY(r.y + r.h)) {
      if (id == kSessionList) {
        // The 2 pixels match the inset that the view's row() draws with. When no games were found,
        // the "<no games found>" row can still come back as item 0, so callers check the item
        // against sessions, not listItems.
        int row = (y - unitsToY(r.y) - 2) / unitsToY(kItemUnits);
        item = row >= 0 && row < static_cast<int>(listItems.size()) ? row : -1;
      }
      return id;
    }
  }
  return kNone;
}

// The timer stops first, so handle() cannot refresh through a session that is gone.
void StartGameDialogModel::closeSession() {
  timerRunning = false;
  if (session_) session_->close();
  session_.reset();
}

// Focus only moves back to the combo when the control that had it has just been disabled; Cancel
// always keeps it.
void StartGameDialogModel::resetDialog() {
  closeSession();
  connection = 0;
  dropped = false;
  listEnabled = editEnabled = createEnabled = false;
  name.clear();
  listItems.clear();
  sessions.clear();
  listSelection = -1;
  if (!focusable(focus)) focus = kConnections;
}

// Index 0 ("<no connection>") or an out-of-range index fails without a message, and the caller
// then resets the dialog. Each later failure closes the new session, so no half-opened service is
// left behind. Edit and Create are enabled only after discovery and the first refresh have both
// worked.
bool StartGameDialogModel::selectConnection() {
  if (connection <= 0 || connection >= static_cast<int>(connectionNames.size())) return false;
  closeSession();
  session_ = factory_();
  if (!session_) {
    messageBox_({"Error opening DirectPlay", "DirectPlay Error", false});
    return false;
  }
  // Our service looks on the local network and on this machine; it asks nothing of the user.
  if (!session_->startDiscovery("")) {
    messageBox_({"Unable to open " + connectionNames[connection], "DirPlay Error", false});
    closeSession();
    return false;
  }
  if (!refreshSessions()) {
    closeSession();
    return false;
  }
  editEnabled = createEnabled = true;
  return true;
}

// The selection is kept by the session's instance, not by its row, because a refresh may reorder
// the list; 0 means nothing to keep.
bool StartGameDialogModel::refreshSessions() {
  if (!session_) return false;
  uint64_t kept = listSelection >= 0 && listSelection < static_cast<int>(sessions.size())
                      ? sessions[static_cast<size_t>(listSelection)].instance
                      : 0;
  sessions = session_->discoveredSessions();
  listItems.clear();
  listSelection = -1;
  for (size_t i = 0; i < sessions.size(); ++i) {
    listItems.push_back(sessions[i].name);
    if (kept && sessions[i].instance == kept) listSelection = static_cast<int>(i);
  }
  listEnabled = !sessions.empty();
  // The placeholder row goes only into listItems, so an index into sessions never points at it.
  if (sessions.empty()) listItems.push_back("<no games found>");
  // The timer is armed only once; later deadlines are set by handle(), so a refresh here never
  // pushes the next one back.
  if (!timerRunning) {
    timerRunning = true;
    nextRefresh_ = now_ + 1000;
  }
  return true;
}

// Choosing the current entry again does not restart discovery. Any failure, including the choice
// of entry 0, resets the dialog to "<no connection>".
void StartGameDialogModel::chooseConnection(int index) {
  dropped = false;
  if (index == connection) return;
  connection = index;
  if (!selectConnection()) resetDialog();
}

void StartGameDialogModel::createGame() {
  if (!session_) return;
  if (name.empty()) {
    messageBox_({"Please enter a name for the new game", "DirectPlay Request", true});
    return;
  }
  if (!session_->host(name)) {
    messageBox_({"Unable to create new game", "DirPlay Error", false});
    return;
  }
  timerRunning = false;
  // A result of 2 ends the dialog, and takeSession then hands over the hosting session.
  result_ = 2;
}

void StartGameDialogModel::joinSelectedGame() {
  if (!session_ || !listEnabled) return;
  if (listSelection < 0 || listSelection >= static_cast<int>(sessions.size())) return;
  if (!session_->joinDiscovered(sessions[static_cast<size_t>(listSelection)].instance)) {
    messageBox_({"Unable to join game", "DirPlay Error", false});
    // A failed join leaves the service unusable: look again with a fresh one.
    int keep = connection;
    if (!selectConnection()) resetDialog();
    connection = keep;
    return;
  }
  timerRunning = false;
  result_ = 1;
}

// The session is closed first, so a later takeSession gives nothing.
void StartGameDialogModel::cancel() {
  closeSession();
  result_ = 0;
}

bool StartGameDialogModel::focusable(ControlId id) const {
  switch (id) {
    case kConnections:
    case kCancel:
      return true;
    case kSessionList:
      return listEnabled;
    case kNameEdit:
      return editEnabled;
    case kCreate:
      return createEnabled;
    default:
      return false;
  }
}

// Adding 5 before the modulo keeps a step of -1 positive. The combo and Cancel can always take the
// focus, so the loop always finds a control. Example: from the combo, with the list, edit and
// Create disabled, Tab goes to Cancel.
void StartGameDialogModel::moveFocus(int step) {
  static const ControlId order[] = {kConnections, kSessionList, kNameEdit, kCreate, kCancel};
  int at = 0;
  for (int i = 0; i < 5; ++i)
    if (order[i] == focus) at = i;
  for (int n = 0; n < 5; ++n) {
    at = (at + step + 5) % 5;
    if (focusable(order[at])) {
      focus = order[at];
      return;
    }
  }
}

void StartGameDialogModel::handle(const DialogInput& in) {
  // Input after the dialog has ended is ignored.
  if (ended()) return;
  now_ = in.nowMs;
  int item;
  switch (in.kind) {
    case DialogInput::Tick:
      break;
    case DialogInput::Close:
      cancel();
      return;
    case DialogInput::Click:
    case DialogInput::DoubleClick: {
      ControlId id = hit(in.x, in.y, item);
      // While the list is dropped, a click on the combo field only closes it. A click on any other
      // control closes the list and then acts on that control.
      if (dropped && !(id == kConnections && item >= 0)) {
        dropped = false;  // a click elsewhere closes the combo's list
        if (id == kConnections) return;
      }
      // Clicks on disabled controls do nothing; this also covers the disabled "<no games found>"
      // row.
      if (id == kNone || !focusable(id)) return;
      focus = id;
      if (id == kConnections) {
        if (item >= 0)
          chooseConnection(item);
        else
          dropped = true;
      } else if (id == kSessionList) {
        if (item >= 0 && item < static_cast<int>(sessions.size())) listSelection = item;
        if (in.kind == DialogInput::DoubleClick && item >= 0) joinSelectedGame();
      } else if (id == kCreate) {
        createGame();
      } else if (id == kCancel) {
        cancel();
      }
      return;
    }
    case DialogInput::Text:
      if (focus == kNameEdit && editEnabled)
        for (char c : in.text)
          if (static_cast<unsigned char>(c) >= 32 && name.size() < kMaxNameChars) name.push_back(c);
      return;
    case DialogInput::Key:
      switch (in.key) {
        case kKeyTab:
          dropped = false;
          moveFocus(1);
          return;
        case kKeyBackTab:
          dropped = false;
          moveFocus(-1);
          return;
        case kKeyUp:
        case kKeyDown: {
          int step = in.key == kKeyUp ? -1 : 1;
          if (focus == kConnections) {
            // As in a closed combo, the arrow keys choose the next entry at once; stepping to
            // entry 0 closes the session.
            int next = connection + step;
            if (next >= 0 && next < static_cast<int>(connectionNames.size())) chooseConnection(next);
          } else if (focus == kSessionList && listEnabled) {
            // With nothing selected, either key selects the first row.
            int next = listSelection < 0 ? 0 : listSelection + step;
            if (next >= 0 && next < static_cast<int>(sessions.size())) listSelection = next;
          }
          return;
        }
        case kKeySpace:
          if (focus == kCreate)
            createGame();
          else if (focus == kCancel)
            cancel();
          return;  // in the name edit a space arrives as typed text
        case kKeyBackspace:
          if (focus == kNameEdit && !name.empty()) name.pop_back();
          return;
        default:  // Enter and Escape are ignored, as the dialog has no default button
          return;
      }
  }
  // Every other kind of input has returned above, so only a Tick gets here. The next refresh is
  // timed from this tick, so ticks that arrive late do not cause a burst of refreshes. A refresh
  // fails only when there is no session.
  if (timerRunning && now_ >= nextRefresh_) {
    nextRefresh_ = now_ + 1000;
    if (!refreshSessions()) resetDialog();
  }
}

}  // namespace net
