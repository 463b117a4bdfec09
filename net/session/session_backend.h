// The network under a run's multiplayer sessions, chosen when the run starts (platform/backends.cpp):
// ENet over UDP, or the in-process loopback network, where a program's sessions meet only the
// sessions of the same process (nothing leaves it, nothing is lost or reordered: what deterministic
// tests want, and what a run falls back to when ENet cannot start).
#pragma once
#include <memory>
#include <string>

#include "net/session/session_service.h"
#include "net/session/transport.h"

namespace net {

class SessionBackend {
 public:
  virtual ~SessionBackend() = default;
  // The network end of one new session.
  virtual std::unique_ptr<Transport> newTransport() = 0;
};

// ENet; null, with the reason in `reason`, when ENet cannot start.
std::unique_ptr<SessionBackend> openEnetSessions(std::string& reason);
// The in-process loopback network.
std::unique_ptr<SessionBackend> openLoopbackSessions();

// A session on the given backend.
std::unique_ptr<SessionService> createSessionService(SessionBackend& backend);

}  // namespace net
