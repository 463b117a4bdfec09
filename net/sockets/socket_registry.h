// Everything the sockets module keeps for one run: the backend and time-outs, the last host lookup,
// and the ordered sets of live UDP streams, TCP streams and TCP servers (the handles that are valid).
#pragma once
#include <cstdint>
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

  bool isUdp(UdpStream* s) const { return udp_.contains(s); }
  bool isTcp(TcpStream* s) const { return tcp_.contains(s); }
  bool isServer(TcpServer* s) const { return servers_.contains(s); }

  // Each closes a live object and does nothing for anything else.
  void close(UdpStream* s);
  void close(TcpStream* s);
  void close(TcpServer* s);

 private:
  SocketContext context_;
  std::vector<uint32_t> hostAddresses_;
  HandleRegistry<UdpStream> udp_;
  HandleRegistry<TcpStream> tcp_;
  HandleRegistry<TcpServer> servers_;
};
