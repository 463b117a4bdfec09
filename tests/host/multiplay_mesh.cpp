// The session layer on the in-process loopback network: joins, player lists, messages, host
// migration, vanished peers and the loss of the session, deterministically and in one thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/session/loopback_transport.h"
#include "net/session/mesh_session.h"

namespace {

using namespace net;

struct Program {
  explicit Program(LoopbackNetwork& net) {
    auto t = std::make_unique<LoopbackTransport>(net);
    transport = t.get();
    session = std::make_unique<MeshSession>(std::move(t));
  }
  // Everything that arrived, as text: "joined NAME", "left ID", "host", "lost", "message FROM TEXT".
  std::vector<std::string> events() {
    std::vector<std::string> out;
    uint8_t buf[256];
    SessionEvent ev;
    while (session->receive(buf, sizeof buf, ev) == ReceiveResult::Event) {
      switch (ev.kind) {
        case SessionEventKind::PlayerJoined:
          out.push_back("joined " + ev.name);
          break;
        case SessionEventKind::PlayerLeft:
          out.push_back("left " + std::to_string(ev.player));
          break;
        case SessionEventKind::BecameHost:
          out.push_back("host");
          break;
        case SessionEventKind::SessionLost:
          out.push_back("lost");
          break;
        case SessionEventKind::Message: {
          uint32_t from;
          std::memcpy(&from, buf, 4);
          out.push_back("message " + std::to_string(from) + " " +
                        std::string(reinterpret_cast<char*>(buf) + 9, ev.size - 9));
          break;
        }
        default:
          break;
      }
    }
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SessionPlayer& p : session->players()) out.push_back(p.name);
    return out;
  }
  LoopbackTransport* transport;
  std::unique_ptr<MeshSession> session;
};

std::vector<uint8_t> payload(uint32_t from, uint32_t to, const std::string& text) {
  std::vector<uint8_t> p(9 + text.size());
  std::memcpy(p.data(), &from, 4);
  std::memcpy(p.data() + 4, &to, 4);
  p[8] = 1;
  if (!text.empty()) std::memcpy(p.data() + 9, text.data(), text.size());
  return p;
}

using Lines = std::vector<std::string>;

TEST(MeshOnLoopback, JoinMessagesMigrationAndLoss) {
  LoopbackNetwork net;
  Program a(net), b(net), c(net), d(net);
  net.setIdle([&] {
    for (Program* p : {&a, &b, &c, &d}) p->session->pump();
  });
  auto pumpAll = [&] {
    for (int i = 0; i < 3; ++i)
      for (Program* p : {&a, &b, &c, &d}) p->session->pump();
  };

  ASSERT_TRUE(a.session->host("Game"));
  uint32_t alice = a.session->createPlayer("alice");
  ASSERT_TRUE(b.session->join("Game", "127.0.0.1"));
  uint32_t bob = b.session->createPlayer("bob");
  EXPECT_FALSE(c.session->join("game", "127.0.0.1"));  // names are matched exactly
  Program c2(net);
  c.session = std::move(c2.session);
  c.transport = c2.transport;
  ASSERT_TRUE(c.session->join("Game", ""));
  EXPECT_EQ(c.names(), (Lines{"alice", "bob"}));
  uint32_t carol = c.session->createPlayer("carol");
  pumpAll();
  EXPECT_EQ(a.events(), (Lines{"joined bob", "joined carol"}));
  EXPECT_EQ(b.events(), (Lines{"joined alice", "joined carol"}));
  EXPECT_EQ(c.events(), (Lines{"joined alice", "joined bob"}));

  // To all, to one, and as somebody else's player (refused at the sender).
  EXPECT_TRUE(c.session->send(carol, 0, true, payload(carol, 0, "to all")));
  EXPECT_TRUE(c.session->send(carol, bob, false, payload(carol, bob, "to bob")));
  EXPECT_FALSE(c.session->send(alice, 0, true, payload(alice, 0, "as alice")));
  pumpAll();
  EXPECT_EQ(a.events(), (Lines{"message " + std::to_string(carol) + " to all"}));
  EXPECT_EQ(b.events(), (Lines{"message " + std::to_string(carol) + " to all",
                               "message " + std::to_string(carol) + " to bob"}));
  EXPECT_EQ(c.events(), Lines{});

  // The host vanishes: the oldest member takes over, once; everybody loses alice.
  net.sever(a.transport->port());
  pumpAll();
  EXPECT_EQ(b.events(), (Lines{"left " + std::to_string(alice), "host"}));
  EXPECT_EQ(c.events(), (Lines{"left " + std::to_string(alice)}));
  EXPECT_TRUE(b.session->isHost());
  EXPECT_FALSE(c.session->isHost());

  // The new host answers joiners.
  ASSERT_TRUE(d.session->join("Game", "127.0.0.1"));
  EXPECT_EQ(d.names(), (Lines{"bob", "carol"}));
  d.session->close();
  pumpAll();
  EXPECT_EQ(b.events(), Lines{});

  // Bob deletes his player; then carol's program vanishes and bob's is left alone. Bob is the host:
  // he is still the session, which others may join, so it is not lost.
  EXPECT_TRUE(b.session->destroyPlayer(bob));
  pumpAll();
  EXPECT_EQ(c.events(), (Lines{"left " + std::to_string(bob)}));
  net.sever(c.transport->port());
  pumpAll();
  EXPECT_EQ(b.events(), (Lines{"left " + std::to_string(carol)}));
  EXPECT_TRUE(b.session->isHost());
  Program e(net);
  ASSERT_TRUE(e.session->join("Game", "127.0.0.1"));
  e.session->close();
  b.session->close();
  b.session->close();
}

// A member whose host vanishes while no other program is linked to it has lost the session: it says
// so once, and does not take over a session of its own.
TEST(MeshOnLoopback, AMemberLeftAloneHasLostTheSession) {
  LoopbackNetwork net;
  Program a(net), b(net);
  net.setIdle([&] {
    for (Program* p : {&a, &b}) p->session->pump();
  });
  ASSERT_TRUE(a.session->host("Game"));
  uint32_t alice = a.session->createPlayer("alice");
  ASSERT_TRUE(b.session->join("Game", "127.0.0.1"));
  EXPECT_EQ(b.events(), (Lines{"joined alice"}));
  net.sever(a.transport->port());
  b.session->pump();
  EXPECT_EQ(b.events(), (Lines{"left " + std::to_string(alice), "lost"}));
  EXPECT_FALSE(b.session->isHost());
}

}  // namespace
