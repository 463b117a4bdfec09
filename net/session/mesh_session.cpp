// The session layer's entry points: starting, players, sending and receiving (packet handling is in
// mesh_session_packets.cpp).
#include "net/session/mesh_session.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "net/session/session_address.h"

namespace net {

namespace {
constexpr int kDiscoveryMs = 2000;  // how long a join looks for the named session
constexpr int kWelcomeMs = 5000;    // how long the host has to accept a joiner
constexpr int kMeshMs = 5000;       // how long the other members have to answer a joiner

// Two draws joined into 64 bits; also truncated to 32 bits for the discovery nonce.
uint64_t random64() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) | rd();
}
}  // namespace

MeshSession::MeshSession(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {}

MeshSession::~MeshSession() { close(); }

// While discovering the transport is already open, so it is reused; any other non-Idle state
// fails.
bool MeshSession::openTransport() {
  if (state_ != State::Idle) return state_ == State::Discovering;
  return transport_->open(kSessionPortFirst, kSessionPortCount);
}

// Only transports that need it get a thread (the in-process one relies on pump and the idle hook).
// The thread waits without the lock, then pumps under it; close stops and joins it before taking
// the lock.
void MeshSession::startPumpThread() {
  if (pumpThread_.joinable() || !transport_->needsPumpThread()) return;
  pumpThread_ = std::thread([this] {
    while (!stopPump_) {
      transport_->wait(5);
      std::lock_guard<std::mutex> lock(mutex_);
      if (state_ != State::Closed) pumpLocked();
    }
  });
}

// Pumps before each check so done sees fresh state, and lets go of the lock during the transport
// wait so the pump thread and other callers can run. With ms 2000 the deadline is now plus 2000,
// checked about every 5 ms.
template <typename Done>
bool MeshSession::waitFor(std::unique_lock<std::mutex>& lock, int ms, Done done) {
  uint64_t deadline = sessionClockMs() + static_cast<uint64_t>(ms);
  for (;;) {
    pumpLocked();
    if (done()) return true;
    if (sessionClockMs() >= deadline) return false;
    lock.unlock();
    transport_->wait(5);
    lock.lock();
  }
}

// The creator is peer 1 and the first joiner will get 2; sessions found while looking no longer
// matter.
bool MeshSession::host(std::string_view name) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A session can also be created after looking for others (the start-game dialog does that).
  bool looking = state_ == State::Discovering;
  if ((state_ != State::Idle && !looking) || name.size() > kMaxNameBytes || !openTransport()) return false;
  found_.clear();
  session_ = random64();
  name_ = name;
  self_ = hostPeer_ = 1;
  nextPeer_ = 2;
  isHost_ = true;
  state_ = State::Member;
  startPumpThread();
  return true;
}

// Every target gets the same nonce; answers carrying another one are ignored.
void MeshSession::sendQueries() {
  encodeQuery(out_, nonce_);
  for (const Endpoint& e : targets_) transport_->sendDatagram(e, out_);
  lastQuery_ = sessionClockMs();
}

bool MeshSession::startDiscovery(std::string_view address) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::vector<Endpoint> targets;
  if (!sessionQueryTargets(address, targets) || !openTransport()) return false;
  targets_ = std::move(targets);
  // A nonce is drawn only from Idle, so calling again keeps accepting answers to earlier queries.
  if (state_ == State::Idle) nonce_ = static_cast<uint32_t>(random64());
  state_ = State::Discovering;
  found_.clear();
  startPumpThread();
  sendQueries();
  return true;
}

std::vector<SessionInfo> MeshSession::discoveredSessions() {
  std::lock_guard<std::mutex> lock(mutex_);
  pumpLocked();
  // A session that has not answered for three seconds has ended.
  uint64_t now = sessionClockMs();
  // Queries go out every 500 ms, so several answers in a row must be missed.
  std::erase_if(found_, [&](const Found& f) { return now - f.seen > 3000; });
  std::vector<SessionInfo> list;
  for (const Found& f : found_) list.push_back(f.info);
  return list;
}

bool MeshSession::connectToHost(Endpoint at, uint64_t instance) {
  // Called with the lock held through `lock` of the caller; see join and joinDiscovered.
  session_ = instance;
  state_ = State::Joining;
  // A link id of 0 means the transport is not open; other failures arrive later as Disconnected,
  // which sets joinFailed_.
  hostLink_ = transport_->connect(at);
  return hostLink_ != 0;
}

bool MeshSession::join(std::string_view name, std::string_view address) {
  // startDiscovery takes the lock itself, so it is taken only afterwards.
  if (!startDiscovery(address)) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  const Found* match = nullptr;
  waitFor(lock, kDiscoveryMs, [&] {
    if (sessionClockMs() - lastQuery_ >= 250) sendQueries();  // datagrams may be lost: ask again
    for (const Found& f : found_)
      if (f.info.name == name) match = &f;
    return match != nullptr;
  });
  if (!match) {
    lock.unlock();
    close();
    return false;
  }
  // match points into found_, which may grow while waitFor lets go of the lock; it is read here,
  // before the lock is released again.
  uint64_t instance = match->info.instance;
  Endpoint at = match->at;
  lock.unlock();
  return joinAt(at, instance);
}

bool MeshSession::joinDiscovered(uint64_t instance) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (state_ != State::Discovering) return false;
  auto it =
      std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.info.instance == instance; });
  if (it == found_.end()) return false;
  Endpoint at = it->at;
  // joinAt takes the lock itself.
  lock.unlock();
  return joinAt(at, instance);
}

bool MeshSession::joinAt(Endpoint at, uint64_t instance) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A Welcome must come within 5 seconds; a refusal or lost link ends the wait early through
  // joinFailed_.
  bool ok = connectToHost(at, instance) &&
            waitFor(lock, kWelcomeMs, [&] { return welcomed_ || joinFailed_; }) && welcomed_;
  if (ok) {
    // The other members send their players once the joiner has connected to them.
    waitFor(lock, kMeshMs, [&] {
      for (auto& [id, peer] : peers_)
        if (!peer.listReceived) return false;
      return true;
    });
    // Players known at the start are reported in a fixed order: by member, then as created.
    players_.sort([](const Player& a, const Player& b) { return a.id < b.id; });
    return true;
  }
  lock.unlock();
  close();
  return false;
}

// The thread is joined before the lock is taken, since it takes the lock on every turn; Closed
// makes repeated calls do nothing.
void MeshSession::close() {
  stopPump_ = true;
  if (pumpThread_.joinable()) pumpThread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  transport_->shutdown();
  peers_.clear();
  linkPeer_.clear();
  pending_.clear();
  players_.clear();
  playerIndex_.clear();
  localPlayers_ = 0;
  events_.clear();
  queuedBytes_ = 0;
  found_.clear();
}

uint32_t MeshSession::createPlayer(std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ != State::Member || name.size() > kMaxNameBytes) return 0;
  if (localPlayers_ >= kMaxPlayersPerPeer) return 0;
  uint32_t id;
  // The id carries self_ in its high half, e.g. self_ 2 and counter 1 give 0x00020001. The counter
  // skips 0, so no id is 0, and ids still in use after a wrap are skipped.
  do {
    counter_ = static_cast<uint16_t>(counter_ + 1);
    if (counter_ == 0) counter_ = 1;
    id = static_cast<uint32_t>(self_) << 16 | counter_;
  } while (findPlayer(id));
  addPlayer(id, name, true);
  encodePlayerCreated(out_, id, name);
  // Peers not yet sent our list get this player inside the list instead.
  for (auto& [pid, peer] : peers_)
    if (peer.connected && peer.listSent) transport_->send(peer.link, true, out_);
  transport_->flush();
  return id;
}

bool MeshSession::destroyPlayer(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = playerIndex_.find(id);
  // Only this program's own players can be destroyed.
  if (state_ != State::Member || it == playerIndex_.end() || !it->second->local) return false;
  players_.erase(it->second);
  playerIndex_.erase(it);
  --localPlayers_;
  encodePlayerDestroyed(out_, id);
  for (auto& [pid, peer] : peers_)
    if (peer.connected && peer.listSent) transport_->send(peer.link, true, out_);
  transport_->flush();
  return true;
}

std::vector<SessionPlayer> MeshSession::players() {
  std::lock_guard<std::mutex> lock(mutex_);
  pumpLocked();
  std::vector<SessionPlayer> list;
  list.reserve(players_.size());
  for (const Player& p : players_) list.push_back({p.id, p.name, p.local});
  return list;
}

bool MeshSession::send(uint32_t from, uint32_t to, bool reliable, std::span<const uint8_t> payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The receiver reads sender and receiver ids from the first 8 bytes of the payload.
  if (state_ != State::Member || payload.size() < kPayloadHeaderSize || payload.size() > kMaxPayloadBytes)
    return false;
  // A program sends only as its own players.
  Player* sender = findPlayer(from);
  if (!sender || !sender->local) return false;
  // The header and payload go as two spans, joined by the transport.
  encodeMessageHeader(out_);
  bool ok = true;
  if (to == 0) {
    for (auto& [id, peer] : peers_)
      if (peer.connected && peer.listSent) ok = transport_->send(peer.link, reliable, out_, payload) && ok;
  } else {
    Player* receiver = findPlayer(to);
    if (!receiver) return false;
    // A message between two of this program's players is never delivered.
    if (receiver->local) return true;
    // The receiver's owning peer is taken from the high half of its id.
    auto it = peers_.find(ownerOfPlayer(to));
    if (it == peers_.end() || !it->second.connected) return false;
    ok = transport_->send(it->second.link, reliable, out_, payload);
  }
  transport_->flush();
  return ok;
}

ReceiveResult MeshSession::receive(uint8_t* buffer, size_t capacity, SessionEvent& ev) {
  std::lock_guard<std::mutex> lock(mutex_);
  pumpLocked();
  if (events_.empty()) return ReceiveResult::Nothing;
  Event& e = events_.front();
  ev.kind = e.kind;
  ev.player = e.player;
  ev.size = e.payload.size();
  if (e.kind == SessionEventKind::Message) {
    // The event stays queued and ev.size tells the needed capacity; name is moved only after this
    // check, so a retry still gets it.
    if (e.payload.size() > capacity) return ReceiveResult::BufferTooSmall;
    std::memcpy(buffer, e.payload.data(), e.payload.size());
  }
  ev.name = std::move(e.name);
  queuedBytes_ -= e.payload.size();
  events_.pop_front();
  return ReceiveResult::Event;
}

bool MeshSession::isHost() {
  std::lock_guard<std::mutex> lock(mutex_);
  return isHost_;
}

uint32_t MeshSession::refusedPackets() {
  std::lock_guard<std::mutex> lock(mutex_);
  pumpLocked();
  return refused_;
}

void MeshSession::pump() {
  std::lock_guard<std::mutex> lock(mutex_);
  pumpLocked();
}

MeshSession::Player* MeshSession::findPlayer(uint32_t id) {
  auto it = playerIndex_.find(id);
  // List elements do not move, so the pointer stays valid until that player is removed.
  return it == playerIndex_.end() ? nullptr : &*it->second;
}

}  // namespace net
