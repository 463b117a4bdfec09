// Everything the sockets module keeps for one run: the backend and time-outs, the last host lookup,
// and the live UDP streams, TCP streams and TCP servers. The handles of streams are stream handles (the
// registry of live streams gives them); servers have a registry of their own.
#pragma once
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "net/sockets/socket_context.h"
#include "runtime/handle_registry.h"

class UdpStream;
class TcpStream;
class TcpServer;

class SocketRegistry {
 public:
  // Uses the run's backend (which outlives the registry); `pumpEvents` is called between the slices
  // of long waits.
  SocketRegistry(SocketApi* api, void (*pumpEvents)());
  // Closes every UDP stream, then every TCP stream, then every TCP server: accepted streams are gone
  // before their servers close.
  ~SocketRegistry();
  SocketRegistry(const SocketRegistry&) = delete;
  SocketRegistry& operator=(const SocketRegistry&) = delete;

  bool networkReady() const { return context_.api->ready(); }
  SocketTimeouts& timeouts() { return context_.timeouts; }

  // The addresses of a name, kept until the next lookup; their count.
  int lookUpHost(std::string_view name);
  const std::vector<uint32_t>& hostAddresses() const { return hostAddresses_; }

  UdpStream* createUdp(int port);
  TcpStream* openTcp(std::string_view server, int serverPort, int localPort);
  TcpServer* createServer(int port);
  TcpStream* accept(TcpServer* server);

  // The live object a handle names, or null (a stream of another kind too).
  UdpStream* findUdp(int32_t handle) const;
  TcpStream* findTcp(int32_t handle) const;
  TcpServer* findServer(int32_t handle) const { return servers_.find(handle); }

  // Each closes a live object and does nothing for anything else.
  void close(UdpStream* s);
  void close(TcpStream* s);
  void close(TcpServer* s);

 private:
  SocketContext context_;
  std::vector<uint32_t> hostAddresses_;
  std::set<UdpStream*> udp_;
  std::set<TcpStream*> tcp_;
  HandleRegistry<TcpServer> servers_;
};
