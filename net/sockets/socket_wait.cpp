// Bounded waits on one socket, sliced so that the window stays responsive while a program waits.
#include <algorithm>
#include <chrono>

#include "net/sockets/socket_context.h"

namespace {
// Long enough that a waiting program costs nearly nothing, short enough that a window stays usable.
constexpr int kSliceMillis = 50;
}  // namespace

uint64_t socketClockMillis() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WaitResult waitUntilReady(SocketContext& context, int socket, WaitFor what, uint64_t startMillis,
                          int timeoutMillis) {
  const uint64_t deadline = startMillis + static_cast<uint64_t>(std::max(timeoutMillis, 0));
  for (;;) {
    uint64_t now = socketClockMillis();
    int remaining = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, kSliceMillis));
    WaitResult r = context.api->wait(socket, what, remaining);
    if (r != WaitResult::TimedOut || remaining == 0) return r;
    if (context.pumpEvents) context.pumpEvents();
  }
}
