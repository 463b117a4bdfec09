// The one place that chooses the network under multiplayer sessions.
#include "net/session/enet_transport.h"
#include "net/session/mesh_session.h"

namespace net {

std::unique_ptr<SessionService> createSessionService() {
  return std::make_unique<MeshSession>(std::make_unique<EnetTransport>());
}

}  // namespace net
