// The session layer's network over ENet: one ENet host (a UDP socket) per session member, channel 0
// reliable and ordered, channel 1 unreliable; ENet's pings keep links alive and time out a silent peer
// within 6 seconds. Discovery datagrams share the socket: they are taken out before ENet sees them.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "net/session/transport.h"
#include "net/session/wire_format.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

// Starts ENet once per process; whether it started.
bool startEnet();

class EnetTransport final : public Transport {
 public:
  EnetTransport();
  ~EnetTransport() override;
  bool open(uint16_t first, uint16_t count) override;
  uint16_t port() const override { return port_; }
  LinkId connect(Endpoint to) override;
  bool send(LinkId link, bool reliable, std::span<const uint8_t> a, std::span<const uint8_t> b = {}) override;
  void disconnect(LinkId link, bool graceful) override;
  Endpoint remote(LinkId link) const override;
  void sendDatagram(Endpoint to, std::span<const uint8_t> bytes) override;
  bool poll(TransportEvent& ev) override;
  void flush() override;
  void wait(int ms) override;
  void shutdown() override;
  bool needsPumpThread() const override { return true; }

  // Called by ENet for every datagram before it decodes it (see enet_transport.cpp).
  bool interceptDatagram(Endpoint from, const uint8_t* data, size_t size);

 private:
  struct Datagram {
    Endpoint from;
    std::vector<uint8_t> bytes;
  };
  LinkId adopt(_ENetPeer* peer);
  _ENetPeer* peerOf(LinkId link) const;

  _ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  LinkId nextLink_ = 1;
  std::map<LinkId, _ENetPeer*> links_;
  std::deque<Datagram> datagrams_;
  Datagram current_;               // the datagram the last poll returned
  std::vector<uint8_t> received_;  // the packet the last poll returned
};

}  // namespace net
