// Long socket waits keep handling the window's events: a host's end request (what a closed window
// does too) ends a program that waits in AcceptTCPStream, in a TCP read or in RecvUDPMsg, long before
// the time-out. The end of the run closes every socket the program left open.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/strings.h"
#include "host_support.h"
#include "krandle/host.h"
#include "host/quiet_debugger.h"

namespace {

using namespace std::chrono_literals;

using host_test::routine;

struct ErrorCounter : QuietDebugger {
  std::atomic<int> errors{0};
  void debugError(const char*) override { ++errors; }
};

int openDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

std::atomic<bool> waiting{false};
constexpr int kForever = 600000;  // far beyond the test's own time limit

// A server with one connected pair, all left open for the end of the run to close.
int connectedPair(int* client) {
  auto createServer = routine<int(int)>("%CreateTCPServer%port");
  auto open = routine<int(StringObject*, int, int)>("%OpenTCPStream$server%server_port%local_port=0");
  auto accept = routine<int(int)>("%AcceptTCPStream%tcp_server");
  int server = 0, port = 49000 + static_cast<int>(getpid() % 500) * 2;
  for (int i = 0; i < 200 && !server; ++i) server = createServer(++port);
  routine<void(int, int)>("TCPTimeouts%read_millis%accept_millis")(kForever, kForever);
  *client = open(newString("127.0.0.1"), port, 0);
  return accept(server);
}

void waitsInAccept() {
  int client;
  int accepted = connectedPair(&client);
  waiting = accepted != 0;
  routine<int(int)>("%AcceptTCPStream%tcp_server")(routine<int(int)>("%CreateTCPServer%port")(0));
}

void waitsInRead() {
  int client;
  int accepted = connectedPair(&client);
  waiting = accepted != 0;
  routine<int(int)>("%ReadInt%stream")(accepted);
}

void waitsInReceive() {
  int u = routine<int(int)>("%CreateUDPStream%port=0")(0);
  routine<void(int)>("UDPTimeouts%recv_timeout")(kForever);
  waiting = u != 0;
  routine<int(int)>("%RecvUDPMsg%udp_stream")(u);
}

TEST(SocketWaits, AnEndRequestEndsTheWaitAndTheRunClosesEverySocket) {
  struct Case {
    const char* name;
    void (*program)();
  } cases[] = {{"AcceptTCPStream", waitsInAccept}, {"ReadInt", waitsInRead}, {"RecvUDPMsg", waitsInReceive}};
  // A first run opens what the run-time keeps for the process (the display connection and the like).
  QuietDebugger quiet;
  runtimeGetRuntime()->execute([] {}, "", &quiet, false, 0);
  for (const Case& c : cases) {
    int before = openDescriptors();
    waiting = false;
    std::thread host([] {
      while (!waiting) std::this_thread::sleep_for(1ms);
      std::this_thread::sleep_for(200ms);  // inside the wait by now
      runtimeGetRuntime()->asyncEnd();
    });
    ErrorCounter d;
    runtimeGetRuntime()->execute(c.program, "", &d, false, 0);
    host.join();
    EXPECT_EQ(d.errors, 0) << c.name;
    EXPECT_EQ(openDescriptors(), before) << c.name;
  }
}

}  // namespace
