// The multiplay module: its fourteen commands, and its life cycle.
#include <cstring>

#include "commands/multiplay/multiplay_state.h"
#include "commands/multiplay/start_game_dialog.h"
#include "core/strings.h"
#include "net/session/wire_format.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"

namespace {

// The initial capacity of both message buffers; GrowingBuffer enlarges them when a message needs
// more room.
constexpr size_t kFirstBufferSize = 1024;

// Guards for the commands that need a game in progress, or must not have one; the error stops the
// command before any session work.
void requireStarted() {
  if (!multiplay.session) raiseError("Multiplayer game not started");
}
void requireNotStarted() {
  if (multiplay.session) raiseError("Multiplayer game already started");
}

// The dialog writes the started session straight into multiplay.session through the reference.
// finishStart then rebuilds the player list from that session, or returns 0 on cancel.
int32_t startNetGame() {
  requireNotStarted();
  return finishStart(runStartGameDialog(multiplay.session));
}

int32_t hostNetGame(StringObject* gameName) {
  StrArg name(gameName);
  requireNotStarted();
  auto session = newSession();
  int32_t result = 0;
  // A failed host attempt leaves the new session unused, so it is destroyed at the end of the
  // call, and finishStart(0) returns 0.
  if (session->host(name.view())) {
    multiplay.session = std::move(session);
    // Result 2 is what makes finishStart set multiplay.host.
    result = 2;
  }
  return finishStart(result);
}

int32_t joinNetGame(StringObject* gameName, StringObject* ipAddress) {
  StrArg name(gameName), address(ipAddress);
  requireNotStarted();
  auto session = newSession();
  int32_t result = 0;
  if (session->join(name.view(), address.view())) {
    multiplay.session = std::move(session);
    // Result 1 (joined) leaves multiplay.host false until a BecameHost event.
    result = 1;
  }
  return finishStart(result);
}

// Has no requireStarted, so it can be called with no game in progress: closeSession returns early
// and the player list is simply emptied.
void stopNetGame() {
  closeSession();
  clearNetPlayers();
}

int32_t createNetPlayer(StringObject* playerName) {
  StrArg name(playerName);
  requireStarted();
  uint32_t id = multiplay.session->createPlayer(name.view());
  // The session signals a failed creation with id 0, and 0 is also what the program receives.
  if (id == 0) return 0;
  addNetPlayer(id, std::string(name.view()), false);
  // The first player of this program: learn who joined while it had none.
  if (multiplay.players.size() == 1 && !learnSessionPlayers()) {
    multiplay.session->destroyPlayer(id);
    removeNetPlayer(id);
    return 0;
  }
  return static_cast<int32_t>(id);
}

void deleteNetPlayer(int32_t player) {
  // An id that is not known here is ignored without an error.
  requireStarted();
  uint32_t id = static_cast<uint32_t>(player);
  if (!findNetPlayer(id)) return;
  multiplay.session->destroyPlayer(id);
  removeNetPlayer(id);
}

StringObject* netPlayerName(int32_t player) {
  // Id 0 stands for every player. The lookup does not require a started game, so after StopNetGame
  // every other id reads as "<unknown>".
  if (player == 0) return newString("<all>");
  NetPlayer* p = findNetPlayer(static_cast<uint32_t>(player));
  return p ? newString(p->name) : newString("<unknown>");
}

int32_t netPlayerLocal(int32_t player) {
  // Gives 1 only for a player this program created; remote and unknown ids give 0.
  NetPlayer* p = findNetPlayer(static_cast<uint32_t>(player));
  return p && !p->remote ? 1 : 0;
}

int32_t sendNetMsg(int32_t type, StringObject* msg, int32_t fromPlayer, int32_t toPlayer, int32_t reliable) {
  StrArg text(msg);
  requireStarted();
  // The packet is from (4 bytes LE), to (4 bytes LE), a type byte at offset 8, then the text from
  // offset 9. ensure grows the shared buffer to 1.5 times the need, for example 2000 bytes to
  // 3000.
  size_t length = text.view().size() + net::kPayloadHeaderSize;
  GrowingBuffer& b = multiplay.sendBuffer;
  b.ensure(length);
  net::writeLE32(b.bytes.get(), static_cast<uint32_t>(fromPlayer));
  net::writeLE32(b.bytes.get() + 4, static_cast<uint32_t>(toPlayer));
  // Only the low byte of the type is sent. The receiver reads it as signed, so type 200 arrives as
  // -56, and type 256 arrives as 0, which RecvNetMsg skips.
  b.bytes[8] = static_cast<uint8_t>(type);
  if (!text.view().empty()) std::memcpy(b.bytes.get() + 9, text.view().data(), text.view().size());
  bool ok = multiplay.session->send(static_cast<uint32_t>(fromPlayer), static_cast<uint32_t>(toPlayer),
                                    reliable != 0, {b.bytes.get(), length});
  return ok ? 1 : 0;
}

int32_t recvNetMsg() {
  requireStarted();
  MultiplayState& m = multiplay;
  // Clears the previous message first, so the NetMsg accessors read only what this call found;
  // msgFrom stays -1 when no sender is set.
  m.msgType = 0;
  m.msgData.clear();
  m.msgFrom = -1;
  m.msgTo = 0;
  net::SessionEvent ev;
  for (;;) {
    // Set by the event handled in the previous pass. Events that produce no message send the loop
    // round again for another event.
    if (m.msgType != 0) return 1;
    // Queued joins are reported one per call as type 100, ahead of any new session event.
    if (!m.pendingJoins.empty()) {
      m.msgFrom = static_cast<int32_t>(m.pendingJoins.front());
      m.pendingJoins.pop_front();
      m.msgType = 100;
      return 1;
    }
    GrowingBuffer& b = m.receiveBuffer;
    net::ReceiveResult r = m.session->receive(b.bytes.get(), b.capacity, ev);
    if (r == net::ReceiveResult::BufferTooSmall) {
      // Grows to 1.5 times the reported event size and retries once. Any result other than Event,
      // including a second failure, ends the call with 0.
      b.reset(ev.size + ev.size / 2);
      r = m.session->receive(b.bytes.get(), b.capacity, ev);
    }
    if (r != net::ReceiveResult::Event) return 0;
    switch (ev.kind) {
      case net::SessionEventKind::Message: {
        int32_t from = static_cast<int32_t>(net::readLE32(b.bytes.get()));
        NetPlayer* sender = findNetPlayer(static_cast<uint32_t>(from));
        // Traffic between players of this program is skipped, so only remote senders produce a
        // message.
        if (sender && !sender->remote) break;  // between this program's own players
        m.msgFrom = from;
        m.msgTo = static_cast<int32_t>(net::readLE32(b.bytes.get() + 4));
        m.msgType = static_cast<int8_t>(b.bytes[8]);  // type 0 is swallowed by the loop
        m.msgData.assign(reinterpret_cast<const char*>(b.bytes.get()) + 9, ev.size - 9);
        break;
      }
      case net::SessionEventKind::PlayerJoined:
        // Adding a remote player also queues it in pendingJoins, so the next pass reports it as
        // type 100.
        if (!findNetPlayer(ev.player)) addNetPlayer(ev.player, std::move(ev.name), true);
        break;
      case net::SessionEventKind::PlayerLeft:
        // Only known players are reported as 101. Removing one also drops it from pendingJoins, so
        // a player that leaves before being reported never produces a 100.
        if (findNetPlayer(ev.player)) {
          removeNetPlayer(ev.player);
          m.msgFrom = static_cast<int32_t>(ev.player);
          m.msgType = 101;
        }
        break;
      case net::SessionEventKind::SessionLost:
        // Returned at once; the session is left open here, and StopNetGame closes it.
        m.msgType = 200;
        return 1;
      case net::SessionEventKind::BecameHost:
        // Reported as 102 only on the change, not again while already host.
        if (!m.host) {
          m.host = true;
          m.msgType = 102;
        }
        break;
      case net::SessionEventKind::None:
        break;
    }
  }
}

// These read the last RecvNetMsg result; NetMsgData copies it into a new string on each call.
int32_t netMsgType() { return multiplay.msgType; }
int32_t netMsgFrom() { return multiplay.msgFrom; }
int32_t netMsgTo() { return multiplay.msgTo; }
StringObject* netMsgData() { return newString(multiplay.msgData); }

}  // namespace

void multiplay_register(RegisterFn fn) {
  KR_REG(fn, "%StartNetGame", startNetGame);
  KR_REG(fn, "%HostNetGame$game_name", hostNetGame);
  KR_REG(fn, "%JoinNetGame$game_name$ip_address", joinNetGame);
  KR_REG(fn, "StopNetGame", stopNetGame);
  KR_REG(fn, "%CreateNetPlayer$name", createNetPlayer);
  KR_REG(fn, "DeleteNetPlayer%player", deleteNetPlayer);
  KR_REG(fn, "$NetPlayerName%player", netPlayerName);
  KR_REG(fn, "%NetPlayerLocal%player", netPlayerLocal);
  KR_REG(fn, "%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", sendNetMsg);
  KR_REG(fn, "%RecvNetMsg", recvNetMsg);
  KR_REG(fn, "%NetMsgType", netMsgType);
  KR_REG(fn, "%NetMsgFrom", netMsgFrom);
  KR_REG(fn, "%NetMsgTo", netMsgTo);
  KR_REG(fn, "$NetMsgData", netMsgData);
}

bool multiplay_create() {
  // Starts with no game, no host flag and an empty message; the buffers are allocated here, before
  // any command can use them.
  multiplay.sendBuffer.reset(kFirstBufferSize);
  multiplay.receiveBuffer.reset(kFirstBufferSize);
  multiplay.session.reset();
  multiplay.host = false;
  multiplay.msgType = multiplay.msgFrom = multiplay.msgTo = 0;
  multiplay.msgData.clear();
  return true;
}

void multiplay_destroy() {
  // Ends any game still in progress before the players are cleared. Assigning empty buffers frees
  // their memory.
  closeSession();
  clearNetPlayers();
  multiplay.sendBuffer = {};
  multiplay.receiveBuffer = {};
}
