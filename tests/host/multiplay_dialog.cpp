// The start-game dialog driven by injected input on loopback: choose the connection, create a game
// with a typed name, find it listed in a second dialog and join it with a double click; the message
// boxes and the cancel paths. The dialog's drawing is checked on a canvas.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "gfx/canvas.h"
#include "gfx/graphics.h"
#include "gfx/pixel_format.h"
#include "net/dialog/dialog_model.h"
#include "net/dialog/dialog_view.h"

namespace {

using namespace net;

DialogInput key(int code) {
  DialogInput in;
  in.kind = DialogInput::Key;
  in.key = code;
  return in;
}
DialogInput of(DialogInput::Kind kind, int x = 0, int y = 0) {
  DialogInput in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  return in;
}

struct Harness {
  std::vector<MessageBoxRequest> boxes;
  uint64_t now = 1000;
  StartGameDialogModel model{createSessionService, [this](const MessageBoxRequest& r) { boxes.push_back(r); },
                             now};

  void input(DialogInput in) {
    in.nowMs = now;
    model.handle(in);
  }
  // A click (or double click) in the middle of a control, or of a row of a list.
  void click(ControlId id, int row = -1, bool twice = false) {
    ControlRect r = controlRect(id);
    int x = unitsToX(r.x + r.w / 2);
    int y = row < 0              ? unitsToY(r.y + r.h / 2)
            : id == kConnections ? unitsToY(r.y + r.h) + row * unitsToY(10) + unitsToY(5)
                                 : unitsToY(r.y) + 2 + row * unitsToY(10) + unitsToY(5);
    input(of(twice ? DialogInput::DoubleClick : DialogInput::Click, x, y));
  }
  void type(const std::string& s) {
    DialogInput in = of(DialogInput::Text);
    in.text = s;
    input(in);
  }
  void chooseTcpIp() {
    click(kConnections);
    ASSERT_TRUE(model.dropped);
    click(kConnections, 1);
  }
  // Lets a second of real time pass, one refresh of the list.
  void second() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    now += 1000;
    input(of(DialogInput::Tick));
  }
};

TEST(StartGameDialog, CreateByNameThenJoinByDoubleClick) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  Harness a;
  ASSERT_EQ(a.model.connectionNames.size(), 2u);
  EXPECT_EQ(a.model.connectionNames[0], "<no connection>");
  EXPECT_FALSE(a.model.createEnabled || a.model.editEnabled || a.model.listEnabled);
  a.click(kCreate);  // disabled: nothing happens
  EXPECT_FALSE(a.model.ended());
  a.chooseTcpIp();
  EXPECT_EQ(a.model.connection, 1);
  EXPECT_TRUE(a.model.createEnabled && a.model.editEnabled);
  // Other tests' sessions may be listed; with none the list says so and is disabled.
  if (!a.model.listEnabled) {
    EXPECT_EQ(a.model.listItems, std::vector<std::string>{"<no games found>"});
  }
  a.click(kCreate);
  ASSERT_EQ(a.boxes.size(), 1u);
  EXPECT_EQ(a.boxes[0].text, "Please enter a name for the new game");
  EXPECT_EQ(a.boxes[0].caption, "DirectPlay Request");
  EXPECT_FALSE(a.model.ended());
  std::string name = "Dialog game " + std::to_string(getpid());
  a.click(kNameEdit);
  a.type(name);
  a.input(key(kKeyEnter));  // Enter is no default button
  EXPECT_FALSE(a.model.ended());
  a.click(kCreate);
  ASSERT_TRUE(a.model.ended());
  EXPECT_EQ(a.model.result(), 2);
  auto hostSession = a.model.takeSession();
  ASSERT_TRUE(hostSession && hostSession->isHost());

  Harness b;
  b.chooseTcpIp();
  int row = -1;
  for (int i = 0; i < 10 && row < 0; ++i) {
    b.second();
    for (size_t r = 0; r < b.model.listItems.size(); ++r)
      if (b.model.listEnabled && b.model.listItems[r] == name) row = static_cast<int>(r);
  }
  ASSERT_GE(row, 0) << "the created game was never listed";
  b.click(kSessionList, row, true);
  ASSERT_TRUE(b.model.ended());
  EXPECT_EQ(b.model.result(), 1);
  auto joined = b.model.takeSession();
  ASSERT_TRUE(joined);
  EXPECT_FALSE(joined->isHost());
  EXPECT_TRUE(b.boxes.empty());
  joined->close();
  hostSession->close();
}

TEST(StartGameDialog, KeyboardAndCancelPaths) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  Harness k;
  // Down on the focused combo box picks the network; Tab moves on to the enabled controls.
  k.input(key(kKeyDown));
  EXPECT_EQ(k.model.connection, 1);
  k.input(key(kKeyTab));
  if (k.model.listEnabled) {  // sessions of other tests are listed
    EXPECT_EQ(k.model.focus, kSessionList);
    k.input(key(kKeyTab));
  }
  EXPECT_EQ(k.model.focus, kNameEdit);  // the list is skipped while it shows "<no games found>"
  k.type("ab");
  k.input(key(kKeyBackspace));
  EXPECT_EQ(k.model.name, "a");
  // Back to "<no connection>": everything resets.
  for (int i = 0; i < 3 && k.model.focus != kConnections; ++i) k.input(key(kKeyBackTab));
  EXPECT_EQ(k.model.focus, kConnections);
  k.input(key(kKeyUp));
  EXPECT_EQ(k.model.connection, 0);
  EXPECT_FALSE(k.model.editEnabled);
  EXPECT_EQ(k.model.name, "");
  k.input(key(kKeyEscape));  // ignored
  EXPECT_FALSE(k.model.ended());
  k.input(of(DialogInput::Close));
  EXPECT_TRUE(k.model.ended());
  EXPECT_EQ(k.model.result(), 0);
  EXPECT_FALSE(k.model.takeSession());

  Harness c;
  c.chooseTcpIp();
  c.click(kCancel);
  EXPECT_EQ(c.model.result(), 0);
  EXPECT_FALSE(c.model.takeSession());
}

TEST(StartGameDialog, DrawsItsControls) {
  Harness h;
  h.chooseTcpIp();
  h.click(kConnections);  // drop the list open over the controls below
  int w = unitsToX(kDialogWidthUnits), ht = unitsToY(kDialogHeightUnits);
  Graphics g(w, ht, pixelFormatXRGB32(), true, 60);
  g.backBuffer->font = loadDialogFont(g);
  ASSERT_NE(g.backBuffer->font, nullptr);
  drawStartGameDialog(*g.backBuffer, h.model);
  Canvas& c = *g.backBuffer;
  // Dialog face, the white edit field, and the highlighted selected item of the dropped list.
  EXPECT_EQ(c.readPixel(2, 2) & 0xFFFFFF, 0xD4D0C8u);
  ControlRect edit = controlRect(kNameEdit);
  EXPECT_EQ(c.readPixel(unitsToX(edit.x + edit.w - 4), unitsToY(edit.y + 6)) & 0xFFFFFF, 0xFFFFFFu);
  ControlRect combo = controlRect(kConnections);
  EXPECT_EQ(c.readPixel(unitsToX(combo.x + combo.w - 30), unitsToY(combo.y + combo.h) + unitsToY(10) + 4) &
                0xFFFFFF,
            0x000080u);
  // Some text was drawn in (near) black on the face ("Connection").
  bool ink = false;
  for (int y = unitsToY(11); y < unitsToY(19); ++y)
    for (int x = unitsToX(10); x < unitsToX(60); ++x) ink |= (c.readPixel(x, y) & 0xE0E0E0) == 0;
  EXPECT_TRUE(ink);
}

}  // namespace
