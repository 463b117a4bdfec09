// The session layer's handling of what arrives: links that come and go, discovery datagrams, and the
// packets of joiners and members. Nothing a peer sends is used before it has been decoded and checked
// against what that peer may say.
#include <algorithm>

#include "net/session/mesh_session.h"
#include "net/session/packet_decode.h"

namespace net {

namespace {
constexpr uint64_t kIdentifyMs = 5000;  // an incoming link must say who it is within this time
constexpr size_t kMaxPendingLinks = 16;

}  // namespace

void MeshSession::pumpLocked() {
  if (state_ == State::Idle || state_ == State::Closed) return;
  TransportEvent ev;
  // Bounded, so that a flood cannot keep the program inside one call.
  for (int i = 0; i < 4096 && transport_->poll(ev); ++i) handle(ev);
  uint64_t now = sessionClockMs();
  for (size_t i = 0; i < pending_.size();) {
    if (now >= pending_[i].deadline) {
      transport_->disconnect(pending_[i].link, true);
      pending_.erase(pending_.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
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
      if (pending_.size() >= kMaxPendingLinks || state_ != State::Member) {
        transport_->disconnect(ev.link, true);
        return;
      }
      pending_.push_back({ev.link, sessionClockMs() + kIdentifyMs});
      return;
    }
    case TransportEvent::Disconnected: {
      if (ev.link == hostLink_ && state_ == State::Joining) {
        joinFailed_ = true;
        return;
      }
      std::erase_if(pending_, [&](const PendingLink& p) { return p.link == ev.link; });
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
      std::erase_if(pending_, [&](const PendingLink& q) { return q.link == link; });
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
  std::erase_if(pending_, [&](const PendingLink& q) { return q.link == link; });
}

void MeshSession::acceptMember(LinkId link, uint16_t id) {
  std::erase_if(pending_, [&](const PendingLink& q) { return q.link == link; });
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
        players_.push_back({pk.player, pk.name, false});
        events_.push_back({SessionEventKind::PlayerJoined, pk.player, pk.name, {}});
      }
      return;
    case PacketKind::PlayerDestroyed: {
      if (ownerOfPlayer(pk.player) != from) break;
      Player* p = findPlayer(pk.player);
      if (p) removePlayer(static_cast<size_t>(p - players_.data()));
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
  for (size_t i = players_.size(); i-- > 0;) {
    const Player& p = players_[i];
    if (p.local || ownerOfPlayer(p.id) != from) continue;
    bool still = std::any_of(pk.players.begin(), pk.players.end(),
                             [&](const PlayerRecord& r) { return r.id == p.id; });
    if (!still) removePlayer(i);
  }
  for (const PlayerRecord& r : pk.players)
    if (!findPlayer(r.id)) {
      players_.push_back({r.id, r.name, false});
      events_.push_back({SessionEventKind::PlayerJoined, r.id, r.name, {}});
    }
  peer.listReceived = true;
  if (!peer.listSent) sendPlayerList(peer);
}

void MeshSession::removePlayer(size_t index) {
  events_.push_back({SessionEventKind::PlayerLeft, players_[index].id, {}, {}});
  players_.erase(players_.begin() + static_cast<ptrdiff_t>(index));
}

void MeshSession::removePeer(uint16_t id, bool graceful) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  for (size_t i = 0; i < players_.size();)
    if (!players_[i].local && ownerOfPlayer(players_[i].id) == id)
      removePlayer(i);
    else
      ++i;
  if (it->second.link) {
    transport_->disconnect(it->second.link, true);
    linkPeer_.erase(it->second.link);
  }
  peers_.erase(it);
  if (isHost_) {
    encodePeerLeft(out_, id);
    sendToMembers(true, out_);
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
  bool anyLink =
      std::any_of(peers_.begin(), peers_.end(), [](const auto& kv) { return kv.second.connected; });
  if (!graceful && !anyLink && hadLinks_ && !lost_) {
    lost_ = true;
    events_.push_back({SessionEventKind::SessionLost, 0, {}, {}});
  }
}

}  // namespace net
