// Turning the address text of a join into the endpoints that are asked for sessions.
#include "net/session/session_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace net {
namespace {

// Read on each call; only the exact value "1" switches loopback-only mode on.
bool loopbackOnly() {
  const char* v = std::getenv("KRANDLE_NET_LOOPBACK_ONLY");
  return v && std::strcmp(v, "1") == 0;
}

bool isLoopback(uint32_t ip) { return (ip >> 24) == 127; }

// IPv4 address of a dotted quad or a host name, host byte order.
bool resolve(const std::string& host, uint32_t& ip) {
  in_addr a;
  // A dotted quad is taken as it stands, even in loopback-only mode. The caller's isLoopback check
  // then refuses one like 10.0.0.1.
  if (inet_pton(AF_INET, host.c_str(), &a) == 1) {
    ip = ntohl(a.s_addr);
    return true;
  }
  if (loopbackOnly()) {
    if (host != "localhost") return false;
    ip = kLoopbackIp;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
  // Only the first result is used; AF_INET in the hints makes its address a sockaddr_in.
  ip = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(res);
  return true;
}

void addRange(uint32_t ip, std::vector<Endpoint>& out) {
  // Yields 32 endpoints, ports 47700 to 47731.
  for (uint16_t i = 0; i < kSessionPortCount; ++i)
    out.push_back({ip, static_cast<uint16_t>(kSessionPortFirst + i)});
}

}  // namespace

bool sessionQueryTargets(std::string_view address, std::vector<Endpoint>& out) {
  out.clear();
  if (address.empty()) {
    addRange(kLoopbackIp, out);
    // 0xffffffff is the broadcast address 255.255.255.255.
    if (!loopbackOnly()) addRange(0xffffffffu, out);
    return true;
  }
  // An embedded NUL would cut the host short once it is passed through c_str(), so such text is
  // refused.
  if (address.find('\0') != std::string_view::npos || address.size() > 255) return false;
  std::string host(address);
  int port = 0;
  // The last colon splits off a port: "h:47705" gives one endpoint, while "h:", "h:0" or "h:7x"
  // are refused.
  size_t colon = host.rfind(':');
  if (colon != std::string::npos) {
    std::string_view digits = std::string_view(host).substr(colon + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) return false;
    host.resize(colon);
  }
  uint32_t ip;
  // An address that is only a port, like ":47700", leaves no host and fails.
  if (host.empty() || !resolve(host, ip)) return false;
  if (loopbackOnly() && !isLoopback(ip)) return false;
  if (port)
    out.push_back({ip, static_cast<uint16_t>(port)});
  else
    addRange(ip, out);
  return true;
}

}  // namespace net
