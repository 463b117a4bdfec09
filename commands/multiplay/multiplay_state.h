// The multiplay module's state: the session of the started game, the players known here, the remote
// players not yet reported, the current message, and the growing send and receive buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/session/session_service.h"

// A new session on the run's session backend (chosen when the run started).
std::unique_ptr<net::SessionService> newSession();

struct NetPlayer {
  uint32_t id;
  std::string name;
  bool remote;
};

// A buffer that only grows, by half again of what was asked each time.
struct GrowingBuffer {
  std::unique_ptr<uint8_t[]> bytes;
  size_t capacity = 0;
  void reset(size_t n) {
    bytes.reset(new uint8_t[n]);
    capacity = n;
  }
  void ensure(size_t n) {
    if (n > capacity) reset(n + n / 2);
  }
};

struct MultiplayState {
  std::unique_ptr<net::SessionService> session;  // non-null while a game is started
  bool host = false;
  std::list<NetPlayer> players;       // in the order first seen
  std::deque<uint32_t> pendingJoins;  // remote players not yet reported as type 100
  // Every player by id, kept up to date with each change: a session of many players costs one
  // lookup per message, not a rebuild after each join.
  std::unordered_map<uint32_t, std::list<NetPlayer>::iterator> index;
  int32_t msgType = 0, msgFrom = 0, msgTo = 0;
  std::string msgData;
  GrowingBuffer sendBuffer, receiveBuffer;
};

extern MultiplayState multiplay;

NetPlayer* findNetPlayer(uint32_t id);
void addNetPlayer(uint32_t id, std::string name, bool remote);
void removeNetPlayer(uint32_t id);
void clearNetPlayers();
// Learns every player of the session that is not known here yet, as remote players; false when the
// session cannot list them.
bool learnSessionPlayers();
// Ends the started game, if any.
void closeSession();
// What a start command returns once the session is set up (or not): 0, 1 joined, 2 created.
int32_t finishStart(int32_t result);

// For tests: the send buffer's capacity.
size_t multiplaySendBufferCapacity();
