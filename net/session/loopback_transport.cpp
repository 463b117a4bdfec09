// The in-process network of the session layer's tests.
#include "net/session/loopback_transport.h"

#include <chrono>
#include <thread>

namespace net {

// Unbinding first means the loop reaches only the surviving transports, and each of their links to
// the severed one ends with a non-graceful Disconnected. The severed transport gets no events: its
// links and queue are emptied and its port set to 0, so later connect returns 0 and sendDatagram
// does nothing.
void LoopbackNetwork::sever(uint16_t port) {
  auto it = bound_.find(port);
  if (it == bound_.end()) return;
  LoopbackTransport* gone = it->second;
  bound_.erase(it);
  for (auto& [p, t] : bound_) t->dropLinksTo(gone);
  gone->links_.clear();
  gone->queue_.clear();
  gone->port_ = 0;
}

// Unbinding here keeps the network from holding a pointer to a destroyed transport.
LoopbackTransport::~LoopbackTransport() { shutdown(); }

// Tries first..first+count-1, then any free port from 50000 upward; false only when all of these
// are bound.
bool LoopbackTransport::open(uint16_t first, uint16_t count) {
  for (uint32_t p = first; p < static_cast<uint32_t>(first) + count; ++p)
    if (!network_.bound_.count(static_cast<uint16_t>(p))) {
      port_ = static_cast<uint16_t>(p);
      network_.bound_[port_] = this;
      return true;
    }
  for (uint32_t p = 50000; p < 65536; ++p)
    if (!network_.bound_.count(static_cast<uint16_t>(p))) {
      port_ = static_cast<uint16_t>(p);
      network_.bound_[port_] = this;
      return true;
    }
  return false;
}

// Ids start at 1 and only grow, so 0 never names a link.
LinkId LoopbackTransport::newLink(Far far) {
  LinkId id = nextLink_++;
  links_[id] = far;
  return id;
}

// An address outside 127.x.x.x, an unbound port or this transport itself still yields a fresh id,
// with a Disconnected queued for it, so the caller sees a refused connection. Otherwise both ends
// are created; ours holds 0 for the far id until theirs exists, and each side sees Connected on
// its next poll.
LinkId LoopbackTransport::connect(Endpoint to) {
  if (!port_) return 0;
  auto it = network_.bound_.find(to.port);
  if (to.ip >> 24 != 127 || it == network_.bound_.end() || it->second == this) {
    LinkId id = nextLink_++;
    push({TransportEvent::Disconnected, id, false, {}, {}});
    return id;
  }
  LoopbackTransport* other = it->second;
  LinkId mine = newLink({other, 0});
  LinkId theirs = other->newLink({this, mine});
  links_[mine].link = theirs;
  push({TransportEvent::Connected, mine, false, {}, {}});
  other->push({TransportEvent::Connected, theirs, false, {}, {}});
  return mine;
}

// The reliable flag is ignored: delivery is always in order and lossless. The two spans arrive as
// one packet under the far side's link id.
bool LoopbackTransport::send(LinkId link, bool, std::span<const uint8_t> a, std::span<const uint8_t> b) {
  auto it = links_.find(link);
  if (it == links_.end()) return false;
  Queued q{TransportEvent::Received, it->second.link, false, {}, {a.begin(), a.end()}};
  q.bytes.insert(q.bytes.end(), b.begin(), b.end());
  it->second.transport->push(std::move(q));
  return true;
}

// Only the far side is told, and only if its end still existed, so closing both ends reports once.
void LoopbackTransport::disconnect(LinkId link, bool graceful) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  Far far = it->second;
  links_.erase(it);
  if (far.transport->links_.erase(far.link))
    far.transport->push({TransportEvent::Disconnected, far.link, graceful, {}, {}});
}

Endpoint LoopbackTransport::remote(LinkId link) const {
  auto it = links_.find(link);
  return it == links_.end() ? Endpoint{} : Endpoint{kLoopbackIp, it->second.transport->port_};
}

// Datagrams to unbound ports vanish; the sender's port travels as the source.
void LoopbackTransport::sendDatagram(Endpoint to, std::span<const uint8_t> bytes) {
  if (!port_ || to.ip >> 24 != 127) return;
  auto it = network_.bound_.find(to.port);
  if (it != network_.bound_.end())
    it->second->push(
        {TransportEvent::Datagram, 0, false, {kLoopbackIp, port_}, {bytes.begin(), bytes.end()}});
}

// ev.data points into current_, so it stays valid only until the next poll.
bool LoopbackTransport::poll(TransportEvent& ev) {
  if (queue_.empty()) return false;
  current_ = std::move(queue_.front());
  queue_.pop_front();
  ev.kind = current_.kind;
  ev.link = current_.link;
  ev.graceful = current_.graceful;
  ev.from = current_.from;
  ev.data = current_.bytes;
  return true;
}

// idling_ keeps the hook from re-entering when the sessions it pumps wait again; the requested
// time is ignored.
void LoopbackTransport::wait(int) {
  if (network_.idle_ && !network_.idling_) {
    network_.idling_ = true;
    network_.idle_();
    network_.idling_ = false;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void LoopbackTransport::dropLinksTo(LoopbackTransport* gone) {
  for (auto it = links_.begin(); it != links_.end();) {
    if (it->second.transport == gone) {
      push({TransportEvent::Disconnected, it->first, false, {}, {}});
      it = links_.erase(it);
    } else {
      ++it;
    }
  }
}

void LoopbackTransport::shutdown() {
  while (!links_.empty()) disconnect(links_.begin()->first, true);
  if (port_) network_.bound_.erase(port_);
  port_ = 0;
  queue_.clear();
}

}  // namespace net
