// Peers on loopback that abuse ReadLine and ReadString: one trickles a byte every 1.5 s (the read
// time-out bounds the whole call, not each byte), one sends a line and a length prefix beyond what one
// call may take from a network stream. A file still gives a line of any length whole.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "core/strings.h"
#include "host_support.h"
#include "net/sockets/tcp_stream.h"

namespace {

using host_test::routine;

// A loopback listener whose one connection `serve` handles on a thread of its own.
class Peer {
 public:
  explicit Peer(std::function<void(int)> serve) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      ADD_FAILURE() << "no loopback listener";
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, serve] {
      int c = accept(listener_, nullptr, nullptr);
      if (c < 0) return;
      serve(c);
      close(c);
    });
  }
  ~Peer() {
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1, port_ = 0;
  std::thread thread_;
};

bool sendAll(int c, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = send(c, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string int32Bytes(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Sends `head`, then `piece` six times, one every 1.5 s, then `tail`; stops early once the program
// has closed its end.
void trickle(int c, const std::string& head, const std::string& piece, const std::string& tail) {
  sendAll(c, head);
  for (int i = 0; i < 6; ++i) {
    if (!sendAll(c, piece)) return;
    pollfd p{c, POLLIN, 0};
    if (poll(&p, 1, 1500) > 0) return;  // the program closed its end (or sent something)
  }
  sendAll(c, tail);
}

using Reader = StringObject*(int);

int openTo(int port) {
  return routine<int(StringObject*, int, int)>("%OpenTCPStream$server%server_port%local_port=0")(
      newString("127.0.0.1"), port, 0);
}

std::string take(StringObject* s) {
  std::string text(view(s));
  releaseString(s);
  return text;
}

// What the program read, filled in by the runs below.
std::vector<std::string> texts;
int eofAfter = 0;
int port = 0;
Reader* reader = nullptr;
int readTimeout = 0;

void readOnce() {
  routine<void(int, int)>("TCPTimeouts%read_millis%accept_millis")(readTimeout, 0);
  int s = openTo(port);
  texts.push_back(take(reader(s)));
  eofAfter = routine<int(int)>("%Eof%stream")(s);
  routine<void(int)>("CloseTCPStream%tcp_stream")(s);
}

void run(void (*program)()) {
  host_test::RecordingDebugger d;
  texts.clear();
  runtimeGetRuntime()->execute(program, "", &d, false, 0);
  for (const std::string& e : d.events) EXPECT_EQ(e.rfind("error:", 0), std::string::npos) << e;
}

TEST(HostileTextPeers, ATimeOutBoundsTheWholeReadLineAndReadString) {
  // Six pieces at 1.5 s each: every read within the call is served inside the 2 s time-out, the
  // whole text is not. A line comes a byte at a time, a string's body 4 KiB at a time.
  const std::string block(4096, 'b');
  struct Case {
    const char* name;
    const char* reader;
    std::string head, piece, tail;
  } cases[] = {{"ReadLine", "$ReadLine%stream", "", "a", "\n"},
               {"ReadString", "$ReadString%stream", int32Bytes(6 * 4096), block, ""}};
  for (const Case& c : cases) {
    Peer peer([&](int s) { trickle(s, c.head, c.piece, c.tail); });
    port = peer.port();
    reader = routine<Reader>(c.reader);
    readTimeout = 2000;
    run(readOnce);
    ASSERT_EQ(texts.size(), 1u) << c.name;
    EXPECT_LT(texts[0].size(), 6 * c.piece.size()) << c.name << " waited for every piece";
    EXPECT_EQ(eofAfter, -1) << c.name;
  }
}

constexpr int kLimit = TcpStream::kTextLimit;

void readLinesAndString() {
  routine<void(int, int)>("TCPTimeouts%read_millis%accept_millis")(5000, 0);
  int s = openTo(port);
  auto readLine = routine<Reader>("$ReadLine%stream");
  for (int i = 0; i < 3; ++i) texts.push_back(take(readLine(s)));
  texts.push_back(take(routine<Reader>("$ReadString%stream")(s)));
  eofAfter = routine<int(int)>("%Eof%stream")(s);
  routine<void(int)>("CloseTCPStream%tcp_stream")(s);
}

void readLongFileLine() {
  auto writeLine = routine<void(int, StringObject*)>("WriteLine%stream$string");
  auto closeFile = routine<void(int)>("CloseFile%file_stream");
  char name[64];
  std::snprintf(name, sizeof name, "/tmp/kr-long-line-%d.txt", static_cast<int>(getpid()));
  int f = routine<int(StringObject*)>("%WriteFile$filename")(newString(name));
  writeLine(f, newString(std::string(static_cast<size_t>(kLimit) + 10, 'x')));
  closeFile(f);
  f = routine<int(StringObject*)>("%ReadFile$filename")(newString(name));
  texts.push_back(take(routine<Reader>("$ReadLine%stream")(f)));
  closeFile(f);
  unlink(name);
}

TEST(HostileTextPeers, OneCallTakesAtMostTheTextLimitFromANetworkStream) {
  // A line ten bytes longer than the limit, a short one, and a length prefix one beyond the limit
  // before three bytes of text.
  Peer peer([](int s) {
    sendAll(s, std::string(static_cast<size_t>(kLimit) + 10, 'x') + "\r\nrest\n" + int32Bytes(kLimit + 1) +
                   "xyz");
    pollfd p{s, POLLIN, 0};
    poll(&p, 1, 30000);  // until the program closes
  });
  port = peer.port();
  run(readLinesAndString);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].size(), static_cast<size_t>(kLimit));
  EXPECT_EQ(texts[1], std::string(10, 'x'));
  EXPECT_EQ(texts[2], "rest");
  EXPECT_EQ(texts[3], "");
  EXPECT_EQ(eofAfter, -1);  // the text after a refused prefix cannot be found again

  run(readLongFileLine);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].size(), static_cast<size_t>(kLimit) + 10);
}

}  // namespace
