// The sockets module: the binding of the network commands. Arguments are checked here (handles in every
// mode, the host index in debug mode), strings released here; the objects live in net/sockets/.
#include <cstdio>
#include <memory>

#include "core/strings.h"
#include "net/sockets/socket_registry.h"
#include "net/sockets/tcp_server.h"
#include "net/sockets/tcp_stream.h"
#include "net/sockets/udp_stream.h"
#include "platform/platform_runtime.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"

namespace {

// Exists only between sockets_create and sockets_destroy; every command assumes it is set.
std::unique_ptr<SocketRegistry> sockets;

// Long socket waits keep the window's events flowing; a window closed meanwhile ends the program.
void pumpEvents() {
  // Does nothing when no platform is set. A false result from pollEvents ends the program without
  // an error.
  if (currentPlatform && !currentPlatform->pollEvents()) endQuietly();
}

UdpStream* udpArg(int32_t handle) {
  // Unlike stream handles, socket handles are checked in every mode, and an unknown one raises an
  // error.
  UdpStream* s = sockets->findUdp(handle);
  if (!s) raiseError("UDP Stream does not exist");
  return s;
}

TcpStream* tcpArg(int32_t handle) {
  TcpStream* s = sockets->findTcp(handle);
  if (!s) raiseError("TCP Stream does not exist");
  return s;
}

TcpServer* serverArg(int32_t handle) {
  TcpServer* s = sockets->findServer(handle);
  if (!s) raiseError("TCP Server does not exist");
  return s;
}

StringObject* dottedIP(int32_t ip) {
  uint32_t a = static_cast<uint32_t>(ip);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
  return newString(text);
}

int32_t countHostIPs(StringObject* hostName) {
  StrArg name(hostName);
  // The count of addresses found; HostIP then reads them by index from the registry's stored list.
  return sockets->lookUpHost(name.view());
}

// Outside debug mode an index outside the list gives 0 rather than a read outside it.
int32_t hostIP(int32_t index) {
  const std::vector<uint32_t>& found = sockets->hostAddresses();
  // The index is 1-based: HostIP(1) reads found[0].
  if (index < 1 || static_cast<size_t>(index) > found.size()) {
    if (debugMode) raiseError("Host index out of range");
    return 0;
  }
  return static_cast<int32_t>(found[static_cast<size_t>(index) - 1]);
}

// Port 0 is the descriptor's default.
int32_t createUDPStream(int32_t port) { return handleOf(sockets->createUdp(port)); }

void closeUDPStream(int32_t handle) {
  UdpStream* s = udpArg(handle);
  sockets->close(s);
}

void sendUDPMsg(int32_t handle, int32_t destIP, int32_t destPort) {
  // Only the low 16 bits of the port are kept, so 65537 sends to port 1.
  udpArg(handle)->send({static_cast<uint32_t>(destIP), destPort & 0xFFFF});
}

int32_t recvUDPMsg(int32_t handle) { return static_cast<int32_t>(udpArg(handle)->receive()); }
int32_t udpStreamIP(int32_t handle) { return static_cast<int32_t>(udpArg(handle)->local().ip); }
int32_t udpStreamPort(int32_t handle) { return udpArg(handle)->local().port; }
int32_t udpMsgIP(int32_t handle) { return static_cast<int32_t>(udpArg(handle)->sender().ip); }
int32_t udpMsgPort(int32_t handle) { return udpArg(handle)->sender().port; }

// The time-out is stored once on the registry, not on any particular stream.
void udpTimeouts(int32_t recvTimeout) { sockets->timeouts().udpRecvTimeout = recvTimeout; }

int32_t openTCPStream(StringObject* server, int32_t serverPort, int32_t localPort) {
  StrArg name(server);
  return handleOf(sockets->openTcp(name.view(), serverPort, localPort));
}

void closeTCPStream(int32_t handle) { sockets->close(tcpArg(handle)); }

int32_t createTCPServer(int32_t port) { return handleOf(sockets->createServer(port)); }

void closeTCPServer(int32_t handle) { sockets->close(serverArg(handle)); }

int32_t acceptTCPStream(int32_t handle) {
  TcpServer* server = serverArg(handle);
  // Pending window events are handled before the accept, which may wait up to the accept time-out.
  pumpEvents();
  return handleOf(sockets->accept(server));
}

int32_t tcpStreamIP(int32_t handle) { return static_cast<int32_t>(tcpArg(handle)->remote().ip); }
int32_t tcpStreamPort(int32_t handle) { return tcpArg(handle)->remote().port; }

void tcpTimeouts(int32_t readMillis, int32_t acceptMillis) {
  // Both time-outs are set on every call; there is no way to change only one.
  sockets->timeouts().tcpReadTimeout = readMillis;
  sockets->timeouts().tcpAcceptTimeout = acceptMillis;
}

}  // namespace

void sockets_register(RegisterFn fn) {
  KR_REG(fn, "$DottedIP%IP", dottedIP);
  KR_REG(fn, "%CountHostIPs$host_name", countHostIPs);
  KR_REG(fn, "%HostIP%host_index", hostIP);
  KR_REG(fn, "%CreateUDPStream%port=0", createUDPStream);
  KR_REG(fn, "CloseUDPStream%udp_stream", closeUDPStream);
  KR_REG(fn, "SendUDPMsg%udp_stream%dest_ip%dest_port=0", sendUDPMsg);
  KR_REG(fn, "%RecvUDPMsg%udp_stream", recvUDPMsg);
  KR_REG(fn, "%UDPStreamIP%udp_stream", udpStreamIP);
  KR_REG(fn, "%UDPStreamPort%udp_stream", udpStreamPort);
  KR_REG(fn, "%UDPMsgIP%udp_stream", udpMsgIP);
  KR_REG(fn, "%UDPMsgPort%udp_stream", udpMsgPort);
  KR_REG(fn, "UDPTimeouts%recv_timeout", udpTimeouts);
  KR_REG(fn, "%OpenTCPStream$server%server_port%local_port=0", openTCPStream);
  KR_REG(fn, "CloseTCPStream%tcp_stream", closeTCPStream);
  KR_REG(fn, "%CreateTCPServer%port", createTCPServer);
  KR_REG(fn, "CloseTCPServer%tcp_server", closeTCPServer);
  KR_REG(fn, "%AcceptTCPStream%tcp_server", acceptTCPStream);
  KR_REG(fn, "%TCPStreamIP%tcp_stream", tcpStreamIP);
  KR_REG(fn, "%TCPStreamPort%tcp_stream", tcpStreamPort);
  KR_REG(fn, "TCPTimeouts%read_millis%accept_millis", tcpTimeouts);
}

// The run's socket backend (chosen when the run started): on a machine without networking the inert
// one, which makes every creation give 0 while programs still run.
bool sockets_create() {
  // pumpEvents goes to the registry so that its long waits can keep the window's events flowing.
  sockets = std::make_unique<SocketRegistry>(currentPlatform->backends.sockets, pumpEvents);
  return true;
}

// Destroying the registry ends its sockets along with it.
void sockets_destroy() { sockets.reset(); }
