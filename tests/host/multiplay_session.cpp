// The session layer on its own: the packet decoder under bounded mutation, hostile peers on loopback
// (one that speaks the protocol by hand, one that floods the host with links), and the multiplay
// commands' single-program edge cases.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "commands/multiplay/multiplay_state.h"
#include "core/strings.h"
#include "host_support.h"
#include "net/session/enet_transport.h"
#include "net/session/packet_decode.h"
#include "net/session/session_address.h"
#include "net/session/session_service.h"

namespace {

using namespace net;

std::vector<std::vector<uint8_t>> samplePackets() {
  std::vector<std::vector<uint8_t>> all;
  std::vector<uint8_t> b;
  encodeQuery(b, 7);
  all.push_back(b);
  encodeAnswer(b, 7, 0x1122334455667788ull, "a game");
  all.push_back(b);
  encodeJoin(b, 42);
  all.push_back(b);
  PeerRecord peers[] = {{2, kLoopbackIp, 47701}, {3, kLoopbackIp, 47702}};
  encodeWelcome(b, 42, 4, 1, 5, "a game", peers);
  all.push_back(b);
  encodePeerJoined(b, peers[0]);
  all.push_back(b);
  encodePeerLeft(b, 3);
  all.push_back(b);
  encodeHello(b, 42, 3);
  all.push_back(b);
  PlayerRecord players[] = {{0x20001, "bob"}, {0x20002, std::string("\0\xff", 2)}};
  encodePlayers(b, players);
  all.push_back(b);
  encodePlayerCreated(b, 0x30001, "carol");
  all.push_back(b);
  encodePlayerDestroyed(b, 0x30001);
  all.push_back(b);
  encodeMessageHeader(b);
  const uint8_t payload[] = {1, 0, 2, 0, 0, 0, 0, 0, 0x7f, 'h', 'i'};
  b.insert(b.end(), payload, payload + sizeof payload);
  all.push_back(b);
  encodeRefused(b);
  all.push_back(b);
  return all;
}

TEST(PacketDecoder, AcceptsWhatTheEncodersWrite) {
  Packet p;
  for (const auto& bytes : samplePackets()) EXPECT_TRUE(decodePacket(bytes, p)) << int(bytes[5]);
  std::vector<uint8_t> b;
  PeerRecord peers[] = {{2, kLoopbackIp, 47701}};
  encodeWelcome(b, 42, 4, 1, 5, "a game", peers);
  ASSERT_TRUE(decodePacket(b, p));
  EXPECT_EQ(p.peer, 4);
  EXPECT_EQ(p.name, "a game");
  ASSERT_EQ(p.peers.size(), 1u);
  EXPECT_EQ(p.peers[0].port, 47701);
}

TEST(PacketDecoder, RefusesMalformedPackets) {
  Packet p;
  std::vector<uint8_t> b;
  encodeQuery(b, 1);
  auto mutated = [&](size_t at, uint8_t v) {
    auto c = b;
    c[at] = v;
    return c;
  };
  EXPECT_FALSE(decodePacket(mutated(0, 'X'), p));               // magic
  EXPECT_FALSE(decodePacket(mutated(4, kWireVersion + 1), p));  // another version
  EXPECT_FALSE(decodePacket(mutated(5, 0), p));                 // unknown kind
  EXPECT_FALSE(decodePacket(mutated(5, 200), p));
  EXPECT_FALSE(decodePacket(std::span(b).first(b.size() - 1), p));  // cut short
  auto longer = b;
  longer.push_back(0);
  EXPECT_FALSE(decodePacket(longer, p));  // trailing bytes
  // A player list claiming more records than the packet holds, and one beyond the limit.
  std::vector<PlayerRecord> none;
  encodePlayers(b, none);
  EXPECT_FALSE(decodePacket(mutated(6, 0xff), p));
  // A name length beyond the bytes that follow.
  encodePlayerCreated(b, 0x20001, "x");
  EXPECT_FALSE(decodePacket(mutated(10, 0xff), p));
  // Player ids of peer 0, of a peer beyond the limit, and with counter 0.
  encodePlayerDestroyed(b, 0x00001);
  EXPECT_FALSE(decodePacket(b, p));
  encodePlayerDestroyed(b, 0x80000001u);
  EXPECT_FALSE(decodePacket(b, p));
  encodePlayerDestroyed(b, 0x20000);
  EXPECT_FALSE(decodePacket(b, p));
  // A message shorter than its 9-byte header.
  encodeMessageHeader(b);
  b.insert(b.end(), 8, 0);
  EXPECT_FALSE(decodePacket(b, p));
}

// Bit flips, byte changes, cuts and insertions of valid packets: the decoder never reads outside the
// bytes (AddressSanitizer checks that in sanitizer builds), and whatever it accepts keeps the limits.
TEST(PacketDecoder, SurvivesBoundedMutation) {
  std::mt19937 rng(16);
  auto samples = samplePackets();
  Packet p;
  int accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    std::vector<uint8_t> b = samples[rng() % samples.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !b.empty(); ++e) {
      size_t at = rng() % b.size();
      switch (rng() % 4) {
        case 0:
          b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
          break;
        case 1:
          b[at] = static_cast<uint8_t>(rng());
          break;
        case 2:
          b.resize(at);
          break;
        case 3:
          b.insert(b.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(rng()));
          break;
      }
    }
    // Exactly sized copies, so that a read past the end is a read outside the allocation.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[b.size() + 1]);
    std::memcpy(exact.get(), b.data(), b.size());
    if (!decodePacket({exact.get(), b.size()}, p)) continue;
    ++accepted;
    EXPECT_LE(p.name.size(), kMaxNameBytes);
    EXPECT_LE(p.peers.size(), kMaxPeers);
    EXPECT_LE(p.players.size(), kMaxPlayersPerPeer);
    for (const PlayerRecord& r : p.players) EXPECT_NE(ownerOfPlayer(r.id), 0);
    if (p.kind == PacketKind::Message) {
      EXPECT_GE(p.payload.size(), kPayloadHeaderSize);
    }
  }
  EXPECT_GT(accepted, 0);
}

TEST(SessionAddress, LoopbackOnlyRefusesEverythingElse) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  std::vector<Endpoint> t;
  ASSERT_TRUE(sessionQueryTargets("", t));
  for (const Endpoint& e : t) EXPECT_EQ(e.ip, kLoopbackIp);
  EXPECT_EQ(t.size(), kSessionPortCount);
  ASSERT_TRUE(sessionQueryTargets("127.0.0.1:5000", t));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].port, 5000);
  EXPECT_TRUE(sessionQueryTargets("localhost", t));
  for (const char* bad : {"10.0.0.1", "example.org", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:x", ":5"})
    EXPECT_FALSE(sessionQueryTargets(bad, t)) << bad;
}

// A peer that speaks the protocol by hand: it joins a real session, then tries to speak for the
// host's player and sends garbage; all of that is refused, its own player and message are not.
class HostilePeer {
 public:
  bool pollFor(TransportEvent::Kind kind, int ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      TransportEvent ev;
      while (t.poll(ev)) {
        last.assign(ev.data.begin(), ev.data.end());
        from = ev.from;
        if (ev.kind == kind) return true;
      }
      t.wait(5);
    }
    return false;
  }
  EnetTransport t;
  std::vector<uint8_t> last;
  Endpoint from;
};

template <typename Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 2000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The session `name` as the peer finds it on loopback with a query: its host's address and instance
// (0 when nothing answered).
uint64_t findByHand(HostilePeer& peer, const std::string& name, Endpoint& at) {
  std::vector<uint8_t> b;
  encodeQuery(b, 99);
  std::vector<Endpoint> targets;
  if (!sessionQueryTargets("127.0.0.1", targets)) return 0;
  Packet p;
  for (int tries = 0; tries < 5; ++tries) {
    for (const Endpoint& e : targets) peer.t.sendDatagram(e, b);
    while (peer.pollFor(TransportEvent::Datagram, 1000))
      if (decodePacket(peer.last, p) && p.kind == PacketKind::Answer && p.name == name) {
        at = peer.from;
        return p.session;
      }
  }
  return 0;
}

// Joins the session `name` by hand: the link to its host and the peer id it gave (0 on failure).
LinkId joinByHand(HostilePeer& peer, const std::string& name, uint16_t& id) {
  Endpoint at;
  uint64_t session = findByHand(peer, name, at);
  if (!session) return 0;
  LinkId link = peer.t.connect(at);
  if (!peer.pollFor(TransportEvent::Connected)) return 0;
  std::vector<uint8_t> b;
  encodeJoin(b, session);
  peer.t.send(link, true, b);
  peer.t.flush();
  Packet p;
  if (!peer.pollFor(TransportEvent::Received) || !decodePacket(peer.last, p) || p.kind != PacketKind::Welcome)
    return 0;
  id = p.peer;
  return link;
}

TEST(Session, RefusesAPeerThatSpeaksForAnotherPeersPlayer) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  std::string name = "hostile-" + std::to_string(getpid());
  auto host = createSessionService();
  ASSERT_TRUE(host->host(name));
  uint32_t hostPlayer = host->createPlayer("alice");
  ASSERT_NE(hostPlayer, 0u);

  HostilePeer peer;
  ASSERT_TRUE(peer.t.open(0, 0));
  uint16_t peerId = 0;
  LinkId link = joinByHand(peer, name, peerId);
  ASSERT_NE(link, 0u);
  uint32_t mine = static_cast<uint32_t>(peerId) << 16 | 1;
  std::vector<uint8_t> b;

  uint32_t refusedBefore = host->refusedPackets();
  PlayerRecord stolen[] = {{hostPlayer, "not alice"}};
  encodePlayers(b, stolen);
  peer.t.send(link, true, b);
  uint8_t payload[12] = {};
  std::memcpy(payload, &hostPlayer, 4);  // little-endian on this machine
  payload[8] = 1;
  encodeMessageHeader(b);
  peer.t.send(link, true, b, payload);
  const uint8_t garbage[] = {'K', 'r', 'M', 'p', kWireVersion, 8, 0xff, 0xff};
  peer.t.send(link, true, garbage);
  PlayerRecord own[] = {{mine, "mallory"}};
  encodePlayers(b, own);
  peer.t.send(link, true, b);
  std::memcpy(payload, &mine, 4);
  encodeMessageHeader(b);
  peer.t.send(link, true, b, payload);
  peer.t.flush();

  uint8_t buffer[64];
  std::vector<SessionEvent> got;
  ASSERT_TRUE(eventually([&] {
    peer.pollFor(TransportEvent::Disconnected, 1);  // keeps the fake peer's link serviced
    SessionEvent ev;
    while (host->receive(buffer, sizeof buffer, ev) == ReceiveResult::Event) got.push_back(ev);
    return got.size() >= 2;
  }));
  EXPECT_EQ(host->refusedPackets() - refusedBefore, 3u);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, SessionEventKind::PlayerJoined);
  EXPECT_EQ(got[0].player, mine);
  EXPECT_EQ(got[0].name, "mallory");
  EXPECT_EQ(got[1].kind, SessionEventKind::Message);
  EXPECT_EQ(got[1].size, sizeof payload);
  auto players = host->players();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].name, "alice");
  host->close();
  host->close();
}

// A member that announces more players than a program may create: the host takes the first ones,
// refuses the rest, and keeps up (each announcement costs one lookup, not a scan of every player).
TEST(Session, ARemoteProgramGetsNoMorePlayersThanALocalOne) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  std::string name = "crowd-" + std::to_string(getpid());
  auto host = createSessionService();
  ASSERT_TRUE(host->host(name));
  ASSERT_NE(host->createPlayer("alice"), 0u);
  HostilePeer peer;
  ASSERT_TRUE(peer.t.open(0, 0));
  uint16_t peerId = 0;
  LinkId link = joinByHand(peer, name, peerId);
  ASSERT_NE(link, 0u);

  uint32_t refusedBefore = host->refusedPackets();
  constexpr uint32_t kBeyond = 100;
  std::vector<uint8_t> b;
  std::string longName(kMaxNameBytes, 'm');
  for (uint32_t i = 1; i <= kMaxPlayersPerPeer + kBeyond; ++i) {
    encodePlayerCreated(b, static_cast<uint32_t>(peerId) << 16 | i, longName);
    peer.t.send(link, true, b);
  }
  peer.t.flush();
  size_t joined = 0;
  auto drain = [&] {
    uint8_t buffer[64];
    SessionEvent ev;
    while (host->receive(buffer, sizeof buffer, ev) == ReceiveResult::Event)
      if (ev.kind == SessionEventKind::PlayerJoined) ++joined;
  };
  ASSERT_TRUE(eventually([&] {
    peer.pollFor(TransportEvent::Disconnected, 1);
    drain();
    return host->refusedPackets() - refusedBefore >= kBeyond;
  }));
  drain();
  EXPECT_EQ(host->refusedPackets() - refusedBefore, kBeyond);
  EXPECT_EQ(joined, kMaxPlayersPerPeer);
  EXPECT_EQ(host->players().size(), kMaxPlayersPerPeer + 1);
  host->close();
}

// A client at another address keeps twenty links open to the host, renewed every second, and never
// says who it is on any of them; a program that joins meanwhile still gets in.
TEST(Session, UnidentifiedLinksFromOneAddressDoNotBlockJoins) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  std::string name = "flooded-" + std::to_string(getpid());
  auto host = createSessionService();
  ASSERT_TRUE(host->host(name));
  HostilePeer finder;
  ASSERT_TRUE(finder.t.open(0, 0));
  Endpoint at;
  ASSERT_NE(findByHand(finder, name, at), 0u);

  std::atomic<bool> stop{false};
  std::atomic<int> linked{0};
  std::thread flood([&] {
    ENetAddress from;
    enet_address_set_host_ip(&from, "127.0.0.2");
    from.port = 0;
    ENetHost* h = enet_host_create(&from, 20, 2, 0, 0);
    if (!h) return;
    ENetAddress to;
    to.host = htonl(at.ip);
    to.port = at.port;
    while (!stop) {
      for (size_t i = 0; i < h->peerCount; ++i) enet_peer_reset(&h->peers[i]);
      for (int i = 0; i < 20; ++i) enet_host_connect(h, &to, 2, 0);
      auto renew = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      ENetEvent e;
      while (!stop && std::chrono::steady_clock::now() < renew)
        if (enet_host_service(h, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) ++linked;
    }
    enet_host_destroy(h);
  });
  ASSERT_TRUE(eventually([&] { return linked >= 20; })) << "the flood never linked";
  auto joiner = createSessionService();
  EXPECT_TRUE(joiner->join(name, "127.0.0.1"));
  stop = true;
  flood.join();
  joiner->close();
  host->close();
}

// The commands in one program, as compiled code calls them.
using HostFn = int(StringObject*);
using JoinFn = int(StringObject*, StringObject*);
using IntFn = int();
using VoidFn = void();
using SendFn = int(int, StringObject*, int, int, int);
using NameFn = StringObject*(int);

std::vector<std::string> lines;
void note(const std::string& s) { lines.push_back(s); }

void singleProgram() {
  auto netMsgType = host_test::routine<IntFn>("%NetMsgType");
  auto netMsgFrom = host_test::routine<IntFn>("%NetMsgFrom");
  auto netMsgData = host_test::routine<StringObject*()>("$NetMsgData");
  auto stop = host_test::routine<VoidFn>("StopNetGame");
  StringObject* data = netMsgData();
  note("before " + std::to_string(netMsgType()) + " " + std::to_string(netMsgFrom()) + " [" +
       std::string(view(data)) + "]");
  releaseString(data);
  stop();
  stop();
  auto hostGame = host_test::routine<HostFn>("%HostNetGame$game_name");
  note("host " + std::to_string(hostGame(newString("single-" + std::to_string(getpid())))));
  auto create = host_test::routine<HostFn>("%CreateNetPlayer$name");
  int a = create(newString("a"));
  int b = create(newString("b"));
  auto name = host_test::routine<NameFn>("$NetPlayerName%player");
  auto local = host_test::routine<int(int)>("%NetPlayerLocal%player");
  for (int id : {0, a, b, 12345}) {
    StringObject* n = name(id);
    note(std::string(view(n)) + " " + std::to_string(local(id)));
    releaseString(n);
  }
  auto send = host_test::routine<SendFn>("%SendNetMsg%type$msg%from_player%to_player=0%reliable=1");
  note("capacity " + std::to_string(multiplaySendBufferCapacity()));
  note("send " + std::to_string(send(1, newString(std::string(2000, 'x')), a, 0, 1)));
  note("capacity " + std::to_string(multiplaySendBufferCapacity()));
  note("between own players " + std::to_string(send(1, newString("hi"), a, b, 1)));
  note("as nobody " + std::to_string(send(1, newString("hi"), 777, 0, 1)));
  auto recv = host_test::routine<IntFn>("%RecvNetMsg");
  int got = recv();
  note("recv " + std::to_string(got) + " type " + std::to_string(netMsgType()) + " from " +
       std::to_string(netMsgFrom()));
  auto del = host_test::routine<void(int)>("DeleteNetPlayer%player");
  del(b);
  del(4242);
  StringObject* n = name(b);
  note("deleted " + std::string(view(n)));
  releaseString(n);
  hostGame(newString("again"));  // already started: a run-time error ends the run
}

void notStarted() { host_test::routine<IntFn>("%RecvNetMsg")(); }

TEST(MultiplayCommands, OneProgramEdgeCases) {
  setenv("KRANDLE_NET_LOOPBACK_ONLY", "1", 1);
  host_test::RecordingDebugger d;
  runtimeGetRuntime()->execute(singleProgram, "", &d, false, 0);
  std::vector<std::string> want = {"before 0 0 []",
                                   "host 2",
                                   "<all> 0",
                                   "a 1",
                                   "b 1",
                                   "<unknown> 0",
                                   "capacity 1024",
                                   "send 1",
                                   "capacity 3013",
                                   "between own players 1",
                                   "as nobody 0",
                                   "recv 0 type 0 from -1",
                                   "deleted <unknown>"};
  EXPECT_EQ(lines, want);
  ASSERT_FALSE(d.events.empty());
  EXPECT_EQ(d.events.back(), "error:Multiplayer game already started");

  host_test::RecordingDebugger d2;
  runtimeGetRuntime()->execute(notStarted, "", &d2, false, 0);
  ASSERT_FALSE(d2.events.empty());
  EXPECT_EQ(d2.events.back(), "error:Multiplayer game not started");
}

}  // namespace
