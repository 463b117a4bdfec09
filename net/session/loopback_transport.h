// An in-process network for deterministic tests of the session layer: transports bound to "ports" of
// one LoopbackNetwork exchange links, packets and datagrams through queues, in order and without
// loss, and only when the sessions are pumped. Waiting in one session runs the pumps registered on the
// network, so several sessions of one thread can join each other. sever() makes a program vanish
// without a goodbye, as a killed process does.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "net/session/transport.h"

namespace net {

class LoopbackTransport;

class LoopbackNetwork {
 public:
  // Runs on every wait of every transport of this network (typically: pump each session).
  void setIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  // The transport bound to `port` disappears: every link to it ends without a goodbye.
  void sever(uint16_t port);

 private:
  friend class LoopbackTransport;
  std::map<uint16_t, LoopbackTransport*> bound_;
  std::function<void()> idle_;
  bool idling_ = false;
};

class LoopbackTransport final : public Transport {
 public:
  explicit LoopbackTransport(LoopbackNetwork& network) : network_(network) {}
  ~LoopbackTransport() override;
  bool open(uint16_t first, uint16_t count) override;
  uint16_t port() const override { return port_; }
  LinkId connect(Endpoint to) override;
  bool send(LinkId link, bool reliable, std::span<const uint8_t> a, std::span<const uint8_t> b = {}) override;
  void disconnect(LinkId link, bool graceful) override;
  Endpoint remote(LinkId link) const override;
  void sendDatagram(Endpoint to, std::span<const uint8_t> bytes) override;
  bool poll(TransportEvent& ev) override;
  void flush() override {}
  void wait(int ms) override;
  void shutdown() override;
  bool needsPumpThread() const override { return false; }

 private:
  friend class LoopbackNetwork;
  struct Far {
    LoopbackTransport* transport;
    LinkId link;
  };
  struct Queued {
    TransportEvent::Kind kind;
    LinkId link;
    bool graceful;
    Endpoint from;
    std::vector<uint8_t> bytes;
  };
  LinkId newLink(Far far);
  void push(Queued q) { queue_.push_back(std::move(q)); }
  void dropLinksTo(LoopbackTransport* gone);

  LoopbackNetwork& network_;
  uint16_t port_ = 0;
  LinkId nextLink_ = 1;
  std::map<LinkId, Far> links_;
  std::deque<Queued> queue_;
  Queued current_;
};

}  // namespace net
