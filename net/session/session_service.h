// The session service: what the multiplay commands and the start-game dialog see of a multiplayer
// session. One object per started game. Player ids are never 0 (0 means all players).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct SessionPlayer {
  uint32_t id = 0;
  std::string name;
  bool local = false;
};

struct SessionInfo {
  uint64_t instance = 0;  // tells two sessions of the same name apart
  std::string name;
};

enum class SessionEventKind : uint8_t {
  None,
  Message,       // a player message: its payload (9-byte header and text) is in the caller's buffer
  PlayerJoined,  // a remote player appeared: player, name
  PlayerLeft,    // a remote player is gone: player
  BecameHost,    // this program is now the session's host
  SessionLost,   // every connection to the other programs is lost
};

struct SessionEvent {
  SessionEventKind kind = SessionEventKind::None;
  uint32_t player = 0;
  std::string name;
  size_t size = 0;  // Message: payload bytes
};

enum class ReceiveResult { Nothing, Event, BufferTooSmall };

class SessionService {
 public:
  virtual ~SessionService() = default;

  // Starting. Each is called once on a fresh service; false leaves it unusable.
  virtual bool host(std::string_view name) = 0;
  // Joins the first session named exactly `name` found at `address` (see session_address.h).
  virtual bool join(std::string_view name, std::string_view address) = 0;
  // For the dialog: begins looking for sessions at `address`, and reports those found so far.
  virtual bool startDiscovery(std::string_view address) = 0;
  virtual std::vector<SessionInfo> discoveredSessions() = 0;
  virtual bool joinDiscovered(uint64_t instance) = 0;

  // Leaves the session with a goodbye to every peer. Harmless twice.
  virtual void close() = 0;

  virtual uint32_t createPlayer(std::string_view name) = 0;  // 0 on failure
  virtual bool destroyPlayer(uint32_t id) = 0;
  // Every player known here, in the order first seen.
  virtual std::vector<SessionPlayer> players() = 0;

  // Sends a payload (9-byte header and text) from a local player to one player or all (to = 0).
  virtual bool send(uint32_t from, uint32_t to, bool reliable, std::span<const uint8_t> payload) = 0;
  // Takes the next event. A message that does not fit `capacity` stays queued: BufferTooSmall with
  // the size it needs in `ev.size`.
  virtual ReceiveResult receive(uint8_t* buffer, size_t capacity, SessionEvent& ev) = 0;

  virtual bool isHost() = 0;
  // Packets refused because they were malformed or claimed another peer's players.
  virtual uint32_t refusedPackets() = 0;
};

// A session over ENet, for code that runs outside a run (tests, benchmarks). A run's commands make
// their sessions on the backend the run chose (session_backend.h).
std::unique_ptr<SessionService> createSessionService();

}  // namespace net
