// The session layer: a full mesh of links between the programs of one session, over a Transport.
//
// Membership. The host gives each joining program the next peer id (1 is the creator) and tells the
// members; the joiner then connects to every member itself. Each program is the only authority on its
// own players: it sends the list of them once per link and every change after that, and a peer only
// accepts players (and messages) whose id carries the sending peer's id, and no more of them than a
// program may create itself. When a link ends the peer's players leave; when the host's link ends
// every member picks the lowest remaining peer id (the oldest member) as the new host, so no election
// traffic is needed. A member that loses its last link without a goodbye has lost the session; the
// host has not (it is the session, and others may join).
//
// Links that have not said who they are yet are few per source address and short-lived, so that one
// client holding many of them cannot keep other programs from joining.
//
// Threads. With a network that needs it (ENet) a background thread keeps links alive; every entry
// point and the thread take the one lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/session/session_service.h"
#include "net/session/transport.h"
#include "net/session/wire_format.h"

namespace net {

class MeshSession final : public SessionService {
 public:
  explicit MeshSession(std::unique_ptr<Transport> transport);
  ~MeshSession() override;

  bool host(std::string_view name) override;
  bool join(std::string_view name, std::string_view address) override;
  bool startDiscovery(std::string_view address) override;
  std::vector<SessionInfo> discoveredSessions() override;
  bool joinDiscovered(uint64_t instance) override;
  void close() override;
  uint32_t createPlayer(std::string_view name) override;
  bool destroyPlayer(uint32_t id) override;
  std::vector<SessionPlayer> players() override;
  bool send(uint32_t from, uint32_t to, bool reliable, std::span<const uint8_t> payload) override;
  ReceiveResult receive(uint8_t* buffer, size_t capacity, SessionEvent& ev) override;
  bool isHost() override;
  uint32_t refusedPackets() override;

  // Handles whatever the network has delivered (the in-process network runs every session this way).
  void pump();

 private:
  enum class State { Idle, Discovering, Joining, Member, Closed };
  struct Peer {
    Endpoint endpoint;
    LinkId link = 0;
    bool connected = false;
    bool listSent = false;      // our players went out on this link
    bool listReceived = false;  // theirs came in
    size_t players = 0;         // how many of its players are known here
  };
  struct PendingLink {
    LinkId link;
    uint32_t ip;  // where it comes from
    uint64_t deadline;
    uint16_t claimedPeer = 0;  // a Hello that came before the host announced its sender
  };
  struct Player {
    uint32_t id;
    std::string name;
    bool local;
  };
  struct Event {
    SessionEventKind kind;
    uint32_t player;
    std::string name;
    std::vector<uint8_t> payload;
  };
  struct Found {
    SessionInfo info;
    Endpoint at;
    uint64_t seen;
  };

  bool openTransport();
  void startPumpThread();
  void pumpLocked();
  void handle(const TransportEvent& ev);
  void handleDatagram(const TransportEvent& ev);
  void handlePending(PendingLink& p, const Packet& pk);
  void handleFromPeer(uint16_t from, const Packet& pk);
  void handleWelcome(const Packet& pk);
  void handlePlayerList(uint16_t from, Peer& peer, const Packet& pk);
  void acceptMember(LinkId link, uint16_t id);
  void sendPlayerList(Peer& peer);
  void sendToMembers(bool reliable, std::span<const uint8_t> a, std::span<const uint8_t> b = {});
  void removePeer(uint16_t id, bool graceful);
  using PlayerList = std::list<Player>;
  void addPlayer(uint32_t id, std::string_view name, bool local);
  void removePlayer(PlayerList::iterator p);
  void dropPending(LinkId link);
  void refuse();
  Player* findPlayer(uint32_t id);
  void sendQueries();
  bool connectToHost(Endpoint at, uint64_t instance);
  bool joinAt(Endpoint at, uint64_t instance);
  // Waits (without the lock) until `done` holds or `ms` pass; true if it holds.
  template <typename Done>
  bool waitFor(std::unique_lock<std::mutex>& lock, int ms, Done done);

  std::mutex mutex_;
  std::unique_ptr<Transport> transport_;
  std::thread pumpThread_;
  std::atomic<bool> stopPump_{false};

  State state_ = State::Idle;
  uint64_t session_ = 0;
  std::string name_;
  uint16_t self_ = 0;
  uint16_t hostPeer_ = 0;
  uint16_t nextPeer_ = 0;
  bool isHost_ = false;
  bool hadLinks_ = false;
  bool lost_ = false;
  uint32_t refused_ = 0;
  static constexpr size_t kMaxQueuedBytes = 64u << 20;  // received player messages not yet taken
  size_t queuedBytes_ = 0;

  std::map<uint16_t, Peer> peers_;
  std::map<LinkId, uint16_t> linkPeer_;
  std::vector<PendingLink> pending_;
  PlayerList players_;  // in the order first seen
  std::unordered_map<uint32_t, PlayerList::iterator> playerIndex_;
  size_t localPlayers_ = 0;
  uint16_t counter_ = 0;
  std::deque<Event> events_;

  // Discovery and joining.
  uint32_t nonce_ = 0;
  std::vector<Endpoint> targets_;
  std::vector<Found> found_;
  uint64_t lastQuery_ = 0;
  LinkId hostLink_ = 0;
  bool welcomed_ = false;
  bool joinFailed_ = false;

  std::vector<uint8_t> out_;
  Packet in_;
};

}  // namespace net
