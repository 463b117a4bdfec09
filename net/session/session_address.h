// Where a join or the dialog looks for sessions.
//
// Every member of a session binds the first free UDP port of 47700 ... 47731 (32 sessions' worth of
// programs on one machine), falling back to any port when all are taken. A joiner asks for the
// session's name with a query datagram; only the session's current host answers:
//   "host:port"        that port only;
//   "host" or "a.b.c.d" every port of the range at that address (host names through the resolver);
//   ""                 every port of the range at 255.255.255.255 (the local network) and 127.0.0.1.
// With KRANDLE_NET_LOOPBACK_ONLY=1 in the environment (the test suites set it), nothing is sent beyond
// this machine: only 127.0.0.0/8 addresses and "localhost" are accepted, and "" asks 127.0.0.1 only.
#pragma once
#include <string_view>
#include <vector>

#include "net/session/transport.h"

namespace net {

inline constexpr uint16_t kSessionPortFirst = 47700;
inline constexpr uint16_t kSessionPortCount = 32;

// The endpoints to query for `address`; false when the address names nothing usable.
bool sessionQueryTargets(std::string_view address, std::vector<Endpoint>& out);

}  // namespace net
