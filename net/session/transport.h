// What the session layer needs from a network: connections ("links") with reliable ordered and
// unreliable delivery, keep-alive that reports a silent peer as disconnected, and connectionless
// datagrams for discovery. Two backends: ENet over UDP (enet_transport.cpp) and an in-process
// loopback network for deterministic tests (loopback_transport.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace net {

using LinkId = uint32_t;  // 0 is no link

struct Endpoint {
  uint32_t ip = 0;  // IPv4, host byte order
  uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

inline constexpr uint32_t kLoopbackIp = 0x7f000001;

struct TransportEvent {
  enum Kind { Connected, Disconnected, Received, Datagram } kind = Received;
  LinkId link = 0;
  bool graceful = false;          // Disconnected: the other side said goodbye
  Endpoint from;                  // Datagram: its sender
  std::span<const uint8_t> data;  // Received, Datagram: valid until the next poll
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Binds the first free port of [first, first + count); when all are taken, any free port. False
  // when nothing can be bound at all.
  virtual bool open(uint16_t first, uint16_t count) = 0;
  virtual uint16_t port() const = 0;
  // Starts a connection; its Connected or Disconnected event follows. 0 when it cannot even start.
  virtual LinkId connect(Endpoint to) = 0;
  virtual bool send(LinkId link, bool reliable, std::span<const uint8_t> a,
                    std::span<const uint8_t> b = {}) = 0;
  // Ends a link; a graceful end is reported to the other side as a goodbye. No event follows here.
  virtual void disconnect(LinkId link, bool graceful) = 0;
  virtual Endpoint remote(LinkId link) const = 0;
  virtual void sendDatagram(Endpoint to, std::span<const uint8_t> bytes) = 0;
  // The next event, without waiting; false when there is none.
  virtual bool poll(TransportEvent& ev) = 0;
  // Pushes queued packets out now.
  virtual void flush() = 0;
  // Waits up to `ms` for network input (or, in process, lets the other sessions run). Called without
  // the session's lock held.
  virtual void wait(int ms) = 0;
  // Says goodbye on every link and lets the goodbyes go out (bounded), then releases everything.
  virtual void shutdown() = 0;
  // True when a background thread must keep the links alive between the program's calls.
  virtual bool needsPumpThread() const = 0;
};

}  // namespace net
