// The multiplay module's players and the steps every start and stop shares.
#include "commands/multiplay/multiplay_state.h"

#include <algorithm>

#include "net/session/session_backend.h"
#include "platform/platform_runtime.h"

// The one state shared by every multiplay command and by the start dialog.
MultiplayState multiplay;

NetPlayer* findNetPlayer(uint32_t id) {
  auto it = multiplay.index.find(id);
  // index holds list iterators; std::list keeps them valid when other players are inserted or
  // erased.
  return it == multiplay.index.end() ? nullptr : &*it->second;
}

void addNetPlayer(uint32_t id, std::string name, bool remote) {
  // An id that is already present gets a second list entry, and the index then points at the
  // newest one.
  multiplay.index[id] = multiplay.players.insert(multiplay.players.end(), {id, std::move(name), remote});
  if (remote) multiplay.pendingJoins.push_back(id);
}

void removeNetPlayer(uint32_t id) {
  auto it = multiplay.index.find(id);
  if (it == multiplay.index.end()) return;
  // Drops a remote player's queued join report too, so RecvNetMsg never announces a player that is
  // gone.
  if (it->second->remote) std::erase(multiplay.pendingJoins, id);
  multiplay.players.erase(it->second);
  multiplay.index.erase(it);
}

void clearNetPlayers() {
  multiplay.players.clear();
  multiplay.pendingJoins.clear();
  multiplay.index.clear();
}

bool learnSessionPlayers() {
  for (const net::SessionPlayer& p : multiplay.session->players())
    if (!findNetPlayer(p.id)) addNetPlayer(p.id, p.name, true);
  return true;
}

void closeSession() {
  if (!multiplay.session) return;
  multiplay.session->close();
  multiplay.session.reset();
}

int32_t finishStart(int32_t result) {
  // Clearing first means a started game knows only the players of its own session.
  clearNetPlayers();
  if (result == 0) return 0;
  if (!multiplay.session || !learnSessionPlayers()) {
    closeSession();
    return 0;
  }
  multiplay.host = result == 2;
  return result;
}

size_t multiplaySendBufferCapacity() { return multiplay.sendBuffer.capacity; }

std::unique_ptr<net::SessionService> newSession() {
  return net::createSessionService(*currentPlatform->backends.sessions);
}
