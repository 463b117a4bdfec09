// Bounded waits on one socket, sliced so that the window stays responsive while a program waits.
#include <algorithm>
#include <chrono>

#include "net/sockets/socket_context.h"

namespace {
// Long enough that a waiting program costs nearly nothing, short enough that a window stays usable.
constexpr int kSliceMillis = 50;

uint64_t clockMillis() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

uint64_t Deadline::start() {
  if (!started_) {
    start_ = clockMillis();
    started_ = true;
  }
  return start_;
}

bool Deadline::over() { return clockMillis() - start() >= static_cast<uint64_t>(timeout_); }

WaitResult Deadline::wait(SocketContext& context, int socket, WaitFor what) {
  const uint64_t deadline = start() + static_cast<uint64_t>(timeout_);
  for (;;) {
    uint64_t now = clockMillis();
    int remaining = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, kSliceMillis));
    WaitResult r = context.api->wait(socket, what, remaining);
    if (r != WaitResult::TimedOut || remaining == 0) return r;
    if (context.pumpEvents) context.pumpEvents();
  }
}
