// The run's sockets: creation, lookup and the closing orders.
#include "net/sockets/socket_registry.h"

#include <string>

#include "net/sockets/tcp_server.h"
#include "net/sockets/tcp_stream.h"
#include "net/sockets/udp_stream.h"

namespace {
// Ports travel in a 16-bit field: larger numbers keep their low 16 bits, as the system's own
// conversion does.
int portOf(int port) { return port & 0xFFFF; }
}  // namespace

SocketRegistry::SocketRegistry(SocketApi* api, void (*pumpEvents)()) {
  context_.api = api;
  context_.pumpEvents = pumpEvents;
}

SocketRegistry::~SocketRegistry() {
  while (!udp_.empty()) close(*udp_.begin());
  while (!tcp_.empty()) close(*tcp_.begin());
  while (TcpServer* s = servers_.any()) close(s);
}

// Every live UDP or TCP stream is one of this registry's: the sockets commands make all of them.
UdpStream* SocketRegistry::findUdp(int32_t handle) const {
  return dynamic_cast<UdpStream*>(findStream(handle));
}
TcpStream* SocketRegistry::findTcp(int32_t handle) const {
  return dynamic_cast<TcpStream*>(findStream(handle));
}

int SocketRegistry::lookUpHost(std::string_view name) {
  hostAddresses_.clear();
  // A name with a NUL in it names no host.
  if (name.find('\0') != std::string_view::npos) return 0;
  hostAddresses_ = context_.api->lookUp(std::string(name).c_str());
  return static_cast<int>(hostAddresses_.size());
}

UdpStream* SocketRegistry::createUdp(int port) {
  if (!networkReady()) return nullptr;
  UdpStream* s = UdpStream::create(context_, portOf(port));
  if (s) udp_.insert(s);
  return s;
}

// A dotted address is taken as it is; anything else is looked up and its first address used.
TcpStream* SocketRegistry::openTcp(std::string_view server, int serverPort, int localPort) {
  if (!networkReady() || server.find('\0') != std::string_view::npos) return nullptr;
  std::string name(server);
  uint32_t ip;
  if (!context_.api->parseDotted(name.c_str(), &ip)) {
    if (name.empty()) return nullptr;
    std::vector<uint32_t> found = context_.api->lookUp(name.c_str());
    if (found.empty()) return nullptr;
    ip = found.front();
  }
  TcpStream* s = TcpStream::connect(context_, {ip, portOf(serverPort)}, portOf(localPort));
  if (s) tcp_.insert(s);
  return s;
}

TcpServer* SocketRegistry::createServer(int port) {
  TcpServer* s = TcpServer::create(context_, portOf(port));
  if (s) servers_.add(s);
  return s;
}

TcpStream* SocketRegistry::accept(TcpServer* server) {
  TcpStream* s = server->accept();
  if (s) tcp_.insert(s);
  return s;
}

void SocketRegistry::close(UdpStream* s) {
  if (udp_.erase(s)) delete s;
}

void SocketRegistry::close(TcpStream* s) {
  if (tcp_.erase(s)) delete s;
}

// The accepted streams die with their server, so their handles leave the live set first.
void SocketRegistry::close(TcpServer* s) {
  if (!servers_.remove(s)) return;
  for (TcpStream* a : s->accepted()) tcp_.erase(a);
  delete s;
}
