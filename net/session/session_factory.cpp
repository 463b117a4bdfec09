// The two networks under sessions, and sessions made on them.
#include "net/session/enet_transport.h"
#include "net/session/loopback_transport.h"
#include "net/session/mesh_session.h"
#include "net/session/session_backend.h"

namespace net {
namespace {

class EnetSessions final : public SessionBackend {
 public:
  // Each call builds an independent ENet transport.
  std::unique_ptr<Transport> newTransport() override { return std::make_unique<EnetTransport>(); }
};

class LoopbackSessions final : public SessionBackend {
 public:
  // Every transport is built on this backend's one network_, so only sessions made on the same
  // backend can meet.
  std::unique_ptr<Transport> newTransport() override { return std::make_unique<LoopbackTransport>(network_); }

 private:
  LoopbackNetwork network_;
};

}  // namespace

std::unique_ptr<SessionBackend> openEnetSessions(std::string& reason) {
  // On failure the caller gets null with the reason set.
  if (!startEnet()) {
    reason = "ENet cannot start";
    return nullptr;
  }
  return std::make_unique<EnetSessions>();
}

std::unique_ptr<SessionBackend> openLoopbackSessions() { return std::make_unique<LoopbackSessions>(); }

std::unique_ptr<SessionService> createSessionService(SessionBackend& backend) {
  // The session takes ownership of a fresh transport from the backend.
  return std::make_unique<MeshSession>(backend.newTransport());
}

std::unique_ptr<SessionService> createSessionService() {
  // Uses ENet without going through a backend.
  return std::make_unique<MeshSession>(std::make_unique<EnetTransport>());
}

}  // namespace net
