// The session layer's handling of what arrives: links that come and go, discovery datagrams, and the
// packets of joiners and members. Nothing a peer sends is used before it has been decoded and checked
// against what that peer may say.
#include <algorithm>
#include <unordered_set>

#include "net/session/mesh_session.h"
#include "net/session/packet_decode.h"

namespace net {

namespace {
// An incoming link must say who it is within this time. A program does so in its first packet, sent
// as soon as the link is up; this leaves room for a few resends on a poor connection.
constexpr uint64_t kIdentifyMs = 2000;
constexpr size_t kMaxPendingLinks = 16;
// Links from one address that may be waiting to say who they are: more than one program of a machine
// may join at once, but one client cannot take every place.
constexpr size_t kMaxPendingPerAddress = 4;

}  // namespace

void MeshSession::pumpLocked() {
  if (state_ == State::Idle || state_ == State::Closed) return;
  TransportEvent ev;
  // Bounded, so that a flood cannot keep the program inside one call.
  for (int i = 0; i < 4096 && transport_->poll(ev); ++i) handle(ev);
  uint64_t now = sessionClockMs();
  // A link that never said who it is is dropped without a goodbye, which frees its place at once.
  std::erase_if(pending_, [&](const PendingLink& p) {
    if (now < p.deadline) return false;
    transport_->disconnect(p.link, false);
    return true;
  });
  if (state_ == State::Discovering && now - lastQuery_ >= 500) sendQueries();
  transport_->flush();
}

void MeshSession::refuse() { ++refused_; }

void MeshSession::handle(const TransportEvent& ev) {
  switch (ev.kind) {
    case TransportEvent::Datagram:
      handleDatagram(ev);
      return;
    case TransportEvent::Connected: {
      if (ev.link == hostLink_ && state_ == State::Joining) {
        encodeJoin(out_, session_);
        transport_->send(ev.link, true, out_);
        return;
      }
      auto it = linkPeer_.find(ev.link);
      if (it != linkPeer_.end()) {
        // Our own connection to a member that the host announced: introduce ourselves.
        Peer& peer = peers_[it->second];
        peer.connected = hadLinks_ = true;
        encodeHello(out_, session_, self_);
        transport_->send(ev.link, true, out_);
        return;
      }
      uint32_t ip = transport_->remote(ev.link).ip;
      size_t fromThere =
          std::count_if(pending_.begin(), pending_.end(), [&](const PendingLink& p) { return p.ip == ip; });
      if (pending_.size() >= kMaxPendingLinks || fromThere >= kMaxPendingPerAddress ||
          state_ != State::Member) {
        transport_->disconnect(ev.link, false);
        return;
      }
      pending_.push_back({ev.link, ip, sessionClockMs() + kIdentifyMs});
      return;
    }
    case TransportEvent::Disconnected: {
      if (ev.link == hostLink_ && state_ == State::Joining) {
        joinFailed_ = true;
        return;
      }
      dropPending(ev.link);
      auto it = linkPeer_.find(ev.link);
      if (it != linkPeer_.end()) removePeer(it->second, ev.graceful);
      return;
    }
    case TransportEvent::Received:
      break;
  }
  if (!decodePacket(ev.data, in_)) {
    refuse();
    return;
  }
  auto member = linkPeer_.find(ev.link);
  if (member != linkPeer_.end()) {
    handleFromPeer(member->second, in_);
    return;
  }
  if (ev.link == hostLink_ && state_ == State::Joining) {
    if (in_.kind == PacketKind::Welcome && in_.session == session_)
      handleWelcome(in_);
    else
      joinFailed_ = true;
    return;
  }
  for (PendingLink& p : pending_)
    if (p.link == ev.link) {
      handlePending(p, in_);
      return;
    }
  refuse();
}

void MeshSession::handleDatagram(const TransportEvent& ev) {
  if (!decodePacket(ev.data, in_)) {
    refuse();
    return;
  }
  if (in_.kind == PacketKind::Query && isHost_ && state_ == State::Member) {
    encodeAnswer(out_, in_.nonce, session_, name_);
    transport_->sendDatagram(ev.from, out_);
  } else if (in_.kind == PacketKind::Answer && state_ == State::Discovering && in_.nonce == nonce_) {
    for (Found& f : found_)
      if (f.info.instance == in_.session && f.at == ev.from) {
        f.seen = sessionClockMs();
        return;
      }
    found_.push_back({{in_.session, in_.name}, ev.from, sessionClockMs()});
  }
}

// A link that has not said who it is: a joiner asking the host in, or a joiner introducing itself to
// a member.
void MeshSession::handlePending(PendingLink& p, const Packet& pk) {
  LinkId link = p.link;
  Endpoint from = transport_->remote(link);
  if (pk.kind == PacketKind::Join && isHost_ && pk.session == session_) {
    if (peers_.size() + 1 >= kMaxPeers || nextPeer_ == 0 || nextPeer_ > kMaxPeerId) {
      encodeRefused(out_);
      transport_->send(link, true, out_);
      transport_->disconnect(link, true);
      dropPending(link);
      return;
    }
    uint16_t id = nextPeer_++;
    std::vector<PeerRecord> members;
    for (auto& [pid, peer] : peers_) members.push_back({pid, peer.endpoint.ip, peer.endpoint.port});
    encodeWelcome(out_, session_, id, self_, nextPeer_, name_, members);
    transport_->send(link, true, out_);
    encodePeerJoined(out_, {id, from.ip, from.port});
    sendToMembers(true, out_);
    peers_[id].endpoint = from;
    acceptMember(link, id);
    return;
  }
  if (pk.kind == PacketKind::Hello && pk.session == session_ && pk.peer != self_) {
    auto it = peers_.find(pk.peer);
    if (it == peers_.end()) {
      p.claimedPeer = pk.peer;  // the host's announcement is still on its way
      return;
    }
    if (it->second.link == 0 && it->second.endpoint == from) {
      acceptMember(link, pk.peer);
      return;
    }
  }
  refuse();
  transport_->disconnect(link, true);
  dropPending(link);
}

void MeshSession::dropPending(LinkId link) {
  std::erase_if(pending_, [&](const PendingLink& q) { return q.link == link; });
}

void MeshSession::acceptMember(LinkId link, uint16_t id) {
  dropPending(link);
  Peer& peer = peers_[id];
  peer.link = link;
  peer.connected = hadLinks_ = true;
  linkPeer_[link] = id;
  sendPlayerList(peer);
}

void MeshSession::sendPlayerList(Peer& peer) {
  std::vector<PlayerRecord> mine;
  for (const Player& p : players_)
    if (p.local) mine.push_back({p.id, p.name});
  encodePlayers(out_, mine);
  transport_->send(peer.link, true, out_);
  peer.listSent = true;
}

void MeshSession::sendToMembers(bool reliable, std::span<const uint8_t> a, std::span<const uint8_t> b) {
  for (auto& [id, peer] : peers_)
    if (peer.connected) transport_->send(peer.link, reliable, a, b);
}

void MeshSession::handleWelcome(const Packet& pk) {
  self_ = pk.peer;
  hostPeer_ = pk.hostPeer;
  nextPeer_ = std::max<uint16_t>(pk.nextPeer, static_cast<uint16_t>(pk.peer + 1));
  name_ = pk.name;
  Peer& host = peers_[hostPeer_];
  host.endpoint = transport_->remote(hostLink_);
  host.link = hostLink_;
  host.connected = hadLinks_ = true;
  linkPeer_[hostLink_] = hostPeer_;
  for (const PeerRecord& r : pk.peers) {
    if (r.peer == self_ || r.peer == hostPeer_ || peers_.count(r.peer)) continue;
    Peer& peer = peers_[r.peer];
    peer.endpoint = {r.ip, r.port};
    peer.link = transport_->connect(peer.endpoint);
    if (peer.link) linkPeer_[peer.link] = r.peer;
  }
  welcomed_ = true;
  state_ = State::Member;
}

void MeshSession::handleFromPeer(uint16_t from, const Packet& pk) {
  Peer& peer = peers_[from];
  switch (pk.kind) {
    case PacketKind::Players:
      handlePlayerList(from, peer, pk);
      return;
    case PacketKind::PlayerCreated:
      if (ownerOfPlayer(pk.player) != from) break;
      if (!findPlayer(pk.player)) {
        // No program may have more players than this one may create itself.
        if (peer.players >= kMaxPlayersPerPeer) break;
        addPlayer(pk.player, pk.name, false);
      }
      return;
    case PacketKind::PlayerDestroyed: {
      if (ownerOfPlayer(pk.player) != from) break;
      auto it = playerIndex_.find(pk.player);
      if (it != playerIndex_.end()) removePlayer(it->second);
      return;
    }
    case PacketKind::Message: {
      uint32_t sender = readLE32(pk.payload.data());
      uint32_t receiver = readLE32(pk.payload.data() + 4);
      // A peer speaks only for its own players, and only to all players or to one of ours.
      Player* s = findPlayer(sender);
      Player* r = receiver ? findPlayer(receiver) : nullptr;
      if (ownerOfPlayer(sender) != from || !s || (receiver && (!r || !r->local))) break;
      // Messages wait here until the program takes them; beyond the limit, more are dropped, so
      // that a flooding peer cannot exhaust this program's memory.
      if (queuedBytes_ + pk.payload.size() > kMaxQueuedBytes) break;
      queuedBytes_ += pk.payload.size();
      events_.push_back({SessionEventKind::Message, sender, {}, {pk.payload.begin(), pk.payload.end()}});
      return;
    }
    case PacketKind::PeerJoined:
      if (from != hostPeer_ || pk.peer == self_) break;
      if (!peers_.count(pk.peer)) {
        peers_[pk.peer].endpoint = {pk.ip, pk.port};
        nextPeer_ = std::max<uint16_t>(nextPeer_, static_cast<uint16_t>(pk.peer + 1));
        // A Hello may have overtaken the announcement.
        for (PendingLink& p : pending_)
          if (p.claimedPeer == pk.peer && transport_->remote(p.link) == Endpoint{pk.ip, pk.port}) {
            acceptMember(p.link, pk.peer);
            break;
          }
      }
      return;
    case PacketKind::PeerLeft:
      if (from != hostPeer_ || pk.peer == self_) break;
      removePeer(pk.peer, true);
      return;
    default:
      break;
  }
  refuse();
}

// A peer's own list of its players: it replaces whatever we knew of them.
void MeshSession::handlePlayerList(uint16_t from, Peer& peer, const Packet& pk) {
  for (const PlayerRecord& r : pk.players)
    if (ownerOfPlayer(r.id) != from) {
      refuse();
      return;
    }
  std::unordered_set<uint32_t> listed;
  for (const PlayerRecord& r : pk.players) listed.insert(r.id);
  for (auto it = players_.begin(); it != players_.end();) {
    auto next = std::next(it);
    if (!it->local && ownerOfPlayer(it->id) == from && !listed.count(it->id)) removePlayer(it);
    it = next;
  }
  // The list holds no more than a program may create (the decoder makes sure), so neither can this.
  for (const PlayerRecord& r : pk.players)
    if (!findPlayer(r.id)) addPlayer(r.id, r.name, false);
  peer.listReceived = true;
  if (!peer.listSent) sendPlayerList(peer);
}

// A player of this program, or a remote one that the program is told about.
void MeshSession::addPlayer(uint32_t id, std::string_view name, bool local) {
  playerIndex_[id] = players_.insert(players_.end(), {id, std::string(name), local});
  if (local) {
    ++localPlayers_;
    return;
  }
  auto owner = peers_.find(ownerOfPlayer(id));
  if (owner != peers_.end()) ++owner->second.players;
  events_.push_back({SessionEventKind::PlayerJoined, id, std::string(name), {}});
}

// A remote player that left.
void MeshSession::removePlayer(PlayerList::iterator p) {
  events_.push_back({SessionEventKind::PlayerLeft, p->id, {}, {}});
  auto owner = peers_.find(ownerOfPlayer(p->id));
  if (owner != peers_.end()) --owner->second.players;
  playerIndex_.erase(p->id);
  players_.erase(p);
}

void MeshSession::removePeer(uint16_t id, bool graceful) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  for (auto p = players_.begin(); p != players_.end();) {
    auto next = std::next(p);
    if (!p->local && ownerOfPlayer(p->id) == id) removePlayer(p);
    p = next;
  }
  if (it->second.link) {
    transport_->disconnect(it->second.link, true);
    linkPeer_.erase(it->second.link);
  }
  peers_.erase(it);
  if (isHost_) {
    encodePeerLeft(out_, id);
    sendToMembers(true, out_);
  }
  bool anyLink =
      std::any_of(peers_.begin(), peers_.end(), [](const auto& kv) { return kv.second.connected; });
  // A member cut off from every other program without a goodbye has lost the session. The host has
  // not: it is the session, and others may still join it.
  if (!graceful && !anyLink && hadLinks_ && !isHost_) {
    if (!lost_) {
      lost_ = true;
      events_.push_back({SessionEventKind::SessionLost, 0, {}, {}});
    }
    return;
  }
  if (id == hostPeer_) {
    // The oldest remaining member (lowest peer id) takes over; every member works it out alike.
    uint16_t next = self_;
    for (auto& [pid, peer] : peers_) next = std::min(next, pid);
    hostPeer_ = next;
    if (next == self_ && !isHost_) {
      isHost_ = true;
      events_.push_back({SessionEventKind::BecameHost, 0, {}, {}});
    }
  }
}

}  // namespace net
