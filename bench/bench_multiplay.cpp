// Multiplayer sessions on loopback, each figure beside a bare ENet loop doing the same in this
// process: guaranteed and unguaranteed messages per second from host to one peer, the median round
// trip of a 32-byte message, and the time to join a session.
#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/session/session_service.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kMessages = 20000;
constexpr int kRounds = 200;
// Bytes of text after the 9-byte header, so each message is 41 bytes long.
constexpr size_t kText = 32;

// The sender's id goes in bytes 0 to 3 and the recipient's in bytes 4 to 7, copied in host byte
// order; byte 8 is set to 1 and the rest stays 'x'.
std::vector<uint8_t> payload(uint32_t from, uint32_t to) {
  std::vector<uint8_t> p(9 + kText, 'x');
  std::memcpy(p.data(), &from, 4);
  std::memcpy(p.data() + 4, &to, 4);
  p[8] = 1;
  return p;
}

// A host and a peer session in this one process; `ok` turns true only once the host has seen a
// PlayerJoined event, and main exits with 1 while it stays false.
struct Pair {
  std::unique_ptr<net::SessionService> host = net::createSessionService(), peer = net::createSessionService();
  uint32_t hostPlayer = 0, peerPlayer = 0;
  double joinSeconds = 0;
  bool ok = false;
  Pair() {
    std::string name = "bench-" + std::to_string(getpid());
    if (!host->host(name)) return;
    hostPlayer = host->createPlayer("host");
    auto t = Clock::now();
    if (!peer->join(name, "127.0.0.1")) return;
    joinSeconds = secondsSince(t);
    peerPlayer = peer->createPlayer("peer");
    // Wait until the host knows the peer's player.
    uint8_t buf[64];
    net::SessionEvent ev;
    // Polls at most 5000 times with a 1 ms sleep after each round, so a peer that never shows up
    // costs roughly five seconds.
    for (int i = 0; i < 5000 && !ok; ++i) {
      while (host->receive(buf, sizeof buf, ev) == net::ReceiveResult::Event)
        if (ev.kind == net::SessionEventKind::PlayerJoined) ok = true;
      usleep(1000);
    }
    // Discards whatever the peer has queued so far, so none of it is counted as a message by
    // sessionRate.
    while (peer->receive(buf, sizeof buf, ev) == net::ReceiveResult::Event) {
    }
  }
};

// Messages per second from the host to the peer, counted where they arrive.
double sessionRate(Pair& p, bool reliable, int& received) {
  auto msg = payload(p.hostPlayer, p.peerPlayer);
  uint8_t buf[256];
  net::SessionEvent ev;
  received = 0;
  auto t = Clock::now();
  for (int i = 0; i < kMessages; ++i) {
    p.host->send(p.hostPlayer, p.peerPlayer, reliable, msg);
    while (p.peer->receive(buf, sizeof buf, ev) == net::ReceiveResult::Event) ++received;
  }
  auto idle = Clock::now();
  // Then waits for stragglers until all have arrived or nothing has come for 60 s (guaranteed) or
  // 1 s (unguaranteed); lost unguaranteed messages leave `received` short, and that idle second
  // falls inside the elapsed time.
  while (received < kMessages && secondsSince(idle) < (reliable ? 60 : 1)) {
    if (p.peer->receive(buf, sizeof buf, ev) == net::ReceiveResult::Event)
      ++received, idle = Clock::now();
    else
      usleep(100);
  }
  return received / secondsSince(t);
}

// Peer sends a guaranteed ping, the host spins until any event arrives and answers with a
// guaranteed pong, the peer spins for it; each exchange's wall time is kept.
double sessionMedianRtt(Pair& p) {
  auto ping = payload(p.peerPlayer, p.hostPlayer), pong = payload(p.hostPlayer, p.peerPlayer);
  uint8_t buf[256];
  net::SessionEvent ev;
  std::vector<double> rtt;
  for (int i = 0; i < kRounds; ++i) {
    auto t = Clock::now();
    p.peer->send(p.peerPlayer, p.hostPlayer, true, ping);
    while (p.host->receive(buf, sizeof buf, ev) != net::ReceiveResult::Event) {
    }
    p.host->send(p.hostPlayer, p.peerPlayer, true, pong);
    while (p.peer->receive(buf, sizeof buf, ev) != net::ReceiveResult::Event) {
    }
    rtt.push_back(secondsSince(t));
  }
  std::sort(rtt.begin(), rtt.end());
  // With 200 samples this is index 100, the upper of the two middle values.
  return rtt[rtt.size() / 2];
}

// The baseline: two ENet hosts in this process, serviced by one loop.
struct BarePair {
  // a sends and b receives; ab is a's handle on b, and ba is b's handle on a, filled once b
  // reports the connection.
  ENetHost *a = nullptr, *b = nullptr;
  ENetPeer *ab = nullptr, *ba = nullptr;
  BarePair() {
    enet_initialize();
    // Port 0 lets the system choose; 4 peers and 2 channels, channel 0 used for reliable and 1 for
    // unreliable sends below, and no bandwidth limits.
    ENetAddress addr{ENET_HOST_ANY, 0};
    a = enet_host_create(&addr, 4, 2, 0, 0);
    b = enet_host_create(&addr, 4, 2, 0, 0);
    ENetAddress bAddr;
    // b is bound to any address, so its chosen port is read back and the host part set to loopback
    // before a connects to it.
    enet_socket_get_address(b->socket, &bAddr);
    enet_address_set_host_ip(&bAddr, "127.0.0.1");
    ab = enet_host_connect(a, &bAddr, 2, 0);
    ENetEvent e;
    while (!ba) {
      enet_host_service(a, &e, 1);
      if (enet_host_service(b, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) ba = e.peer;
    }
    for (int i = 0; i < 20; ++i) enet_host_service(a, &e, 1);
  }
  ~BarePair() {
    enet_host_destroy(a);
    enet_host_destroy(b);
  }
  // Received packets on b (or a) in one service pass.
  int drain(ENetHost* h) {
    int n = 0;
    ENetEvent e;
    while (enet_host_service(h, &e, 0) > 0)
      if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(e.packet);
        ++n;
      }
    return n;
  }
};

double bareRate(BarePair& p, bool reliable, int& received) {
  auto msg = payload(1, 2);
  received = 0;
  auto t = Clock::now();
  for (int i = 0; i < kMessages; ++i) {
    // Same message size as the session's, on channel 0 reliably or channel 1 unreliably, flushed
    // at once instead of waiting for the next service.
    enet_peer_send(p.ab, reliable ? 0 : 1,
                   enet_packet_create(msg.data(), msg.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
    enet_host_flush(p.a);
    received += p.drain(p.b);
    // Servicing a lets it process what b sends back, such as acknowledgements of reliable packets.
    p.drain(p.a);
  }
  auto idle = Clock::now();
  while (received < kMessages && secondsSince(idle) < (reliable ? 60 : 1)) {
    int n = p.drain(p.b);
    p.drain(p.a);
    if (n) idle = Clock::now();
    received += n;
  }
  return received / secondsSince(t);
}

double bareMedianRtt(BarePair& p) {
  auto msg = payload(1, 2);
  std::vector<double> rtt;
  for (int i = 0; i < kRounds; ++i) {
    auto t = Clock::now();
    enet_peer_send(p.ab, 0, enet_packet_create(msg.data(), msg.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(p.a);
    while (!p.drain(p.b)) p.drain(p.a);
    enet_peer_send(p.ba, 0, enet_packet_create(msg.data(), msg.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(p.b);
    while (!p.drain(p.a)) p.drain(p.b);
    rtt.push_back(secondsSince(t));
  }
  std::sort(rtt.begin(), rtt.end());
  return rtt[rtt.size() / 2];
}

}  // namespace

int main() {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  Pair s;
  if (!s.ok) {
    std::puts("could not set up a session on loopback");
    return 1;
  }
  BarePair bare;
  // Guaranteed runs first, then unguaranteed, reusing the same Pair and BarePair; a ratio above 1
  // means the session delivers faster.
  for (bool reliable : {true, false}) {
    int got, bareGot;
    double ours = sessionRate(s, reliable, got);
    double base = bareRate(bare, reliable, bareGot);
    std::printf(
        "%s messages, host to one peer: %.0f /s (%d of %d arrived)  bare ENet %.0f /s (%d)  ratio %.2f\n",
        reliable ? "guaranteed" : "unguaranteed", ours, got, kMessages, base, bareGot, ours / base);
  }
  double ours = sessionMedianRtt(s), base = bareMedianRtt(bare);
  std::printf("median round trip, 32-byte message: %.1f us  bare ENet %.1f us  ratio %.2f x the time\n",
              ours * 1e6, base * 1e6, ours / base);
  std::printf("join a session (discovery on the loopback port range included): %.1f ms\n",
              s.joinSeconds * 1e3);
  s.peer->close();
  s.host->close();
  return 0;
}
