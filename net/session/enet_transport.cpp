// ENet backend of the session layer's network.
#include "net/session/enet_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstring>
#include <mutex>

namespace net {
namespace {

// Links ENet lets in from one address: every other member of a session may run on one machine, with
// joiners still being identified besides. As many places again are kept for other addresses, so that
// one client opening links without end cannot take them all.
constexpr size_t kMaxLinksPerAddress = kMaxPeers + 16;
constexpr size_t kMaxLinks = 2 * kMaxLinksPerAddress;
constexpr enet_uint32 kGoodbye = 1;  // disconnect data of a goodbye; a time-out carries 0

// ENet hands intercepted datagrams to a plain function: the transport servicing its host on this
// thread is the one they belong to.
thread_local EnetTransport* servicing = nullptr;

int interceptHook(ENetHost* host, ENetEvent*) {
  if (!servicing) return 0;
  Endpoint from{ntohl(host->receivedAddress.host), host->receivedAddress.port};
  return servicing->interceptDatagram(from, host->receivedData, host->receivedDataLength) ? 1 : 0;
}

ENetAddress toEnet(Endpoint e) {
  ENetAddress a;
  a.host = htonl(e.ip);
  a.port = e.port;
  return a;
}

class Servicing {
 public:
  explicit Servicing(EnetTransport* t) : saved_(servicing) { servicing = t; }
  ~Servicing() { servicing = saved_; }

 private:
  EnetTransport* saved_;
};

}  // namespace

bool startEnet() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = enet_initialize() == 0; });
  return started;
}

EnetTransport::EnetTransport() { startEnet(); }

EnetTransport::~EnetTransport() { shutdown(); }

bool EnetTransport::open(uint16_t first, uint16_t count) {
  ENetAddress a;
  a.host = ENET_HOST_ANY;
  for (uint32_t p = first; p < static_cast<uint32_t>(first) + count && !host_; ++p) {
    a.port = static_cast<uint16_t>(p);
    host_ = enet_host_create(&a, kMaxLinks, 2, 0, 0);
  }
  if (!host_) {
    a.port = 0;
    host_ = enet_host_create(&a, kMaxLinks, 2, 0, 0);
  }
  if (!host_) return false;
  host_->duplicatePeers = kMaxLinksPerAddress;
  ENetAddress bound;
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  host_->intercept = interceptHook;
  return true;
}

LinkId EnetTransport::adopt(ENetPeer* peer) {
  LinkId id = nextLink_++;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  links_[id] = peer;
  // Declare a peer dead after 3 to 6 seconds of silence (ENet pings every half second).
  enet_peer_timeout(peer, 0, 3000, 6000);
  return id;
}

ENetPeer* EnetTransport::peerOf(LinkId link) const {
  auto it = links_.find(link);
  return it == links_.end() ? nullptr : it->second;
}

LinkId EnetTransport::connect(Endpoint to) {
  if (!host_) return 0;
  ENetAddress a = toEnet(to);
  ENetPeer* peer = enet_host_connect(host_, &a, 2, 0);
  return peer ? adopt(peer) : 0;
}

bool EnetTransport::send(LinkId link, bool reliable, std::span<const uint8_t> a, std::span<const uint8_t> b) {
  ENetPeer* peer = peerOf(link);
  if (!peer) return false;
  ENetPacket* packet =
      enet_packet_create(nullptr, a.size() + b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  if (!a.empty()) std::memcpy(packet->data, a.data(), a.size());
  if (!b.empty()) std::memcpy(packet->data + a.size(), b.data(), b.size());
  if (enet_peer_send(peer, reliable ? 0 : 1, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void EnetTransport::disconnect(LinkId link, bool graceful) {
  ENetPeer* peer = peerOf(link);
  if (!peer) return;
  links_.erase(link);
  peer->data = nullptr;
  if (graceful)
    enet_peer_disconnect(peer, kGoodbye);
  else
    enet_peer_reset(peer);
}

Endpoint EnetTransport::remote(LinkId link) const {
  ENetPeer* peer = peerOf(link);
  return peer ? Endpoint{ntohl(peer->address.host), peer->address.port} : Endpoint{};
}

void EnetTransport::sendDatagram(Endpoint to, std::span<const uint8_t> bytes) {
  if (!host_) return;
  ENetAddress a = toEnet(to);
  ENetBuffer buffer;
  buffer.data = const_cast<uint8_t*>(bytes.data());
  buffer.dataLength = bytes.size();
  enet_socket_send(host_->socket, &a, &buffer, 1);
}

bool EnetTransport::interceptDatagram(Endpoint from, const uint8_t* data, size_t size) {
  // ENet's own packets never start with the magic (it would be a peer number beyond our limit).
  if (size < kWireHeaderSize || std::memcmp(data, kWireMagic, 4) != 0) return false;
  if (datagrams_.size() < 256) datagrams_.push_back({from, std::vector<uint8_t>(data, data + size)});
  return true;
}

bool EnetTransport::poll(TransportEvent& ev) {
  if (!host_) return false;
  for (;;) {
    if (!datagrams_.empty()) {
      current_ = std::move(datagrams_.front());
      datagrams_.pop_front();
      ev.kind = TransportEvent::Datagram;
      ev.link = 0;
      ev.from = current_.from;
      ev.data = current_.bytes;
      return true;
    }
    ENetEvent e;
    int r;
    {
      Servicing s(this);
      r = enet_host_service(host_, &e, 0);
    }
    if (r <= 0) {
      if (!datagrams_.empty()) continue;
      return false;
    }
    LinkId link = static_cast<LinkId>(reinterpret_cast<uintptr_t>(e.peer->data));
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        ev.kind = TransportEvent::Connected;
        ev.link = link ? link : adopt(e.peer);
        return true;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (!link) continue;  // a link this side already ended
        links_.erase(link);
        e.peer->data = nullptr;
        ev.kind = TransportEvent::Disconnected;
        ev.link = link;
        ev.graceful = e.data == kGoodbye;
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        if (!link) {
          enet_packet_destroy(e.packet);
          continue;
        }
        received_.assign(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        ev.kind = TransportEvent::Received;
        ev.link = link;
        ev.data = received_;
        return true;
      default:
        continue;
    }
  }
}

void EnetTransport::flush() {
  if (host_) enet_host_flush(host_);
}

void EnetTransport::wait(int ms) {
  if (!host_) return;
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  enet_socket_wait(host_->socket, &condition, static_cast<enet_uint32>(ms));
}

void EnetTransport::shutdown() {
  if (!host_) return;
  for (auto& [id, peer] : links_) {
    peer->data = nullptr;
    enet_peer_disconnect(peer, kGoodbye);
  }
  links_.clear();
  // Let the goodbyes be acknowledged, for at most half a second; a peer that misses them times out.
  ENetEvent e;
  for (int i = 0; i < 50; ++i) {
    bool open = false;
    for (size_t p = 0; p < host_->peerCount; ++p)
      if (host_->peers[p].state != ENET_PEER_STATE_DISCONNECTED) open = true;
    if (!open) break;
    Servicing s(this);
    while (enet_host_service(host_, &e, 10) > 0)
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
  }
  enet_host_destroy(host_);
  host_ = nullptr;
  datagrams_.clear();
}

}  // namespace net
