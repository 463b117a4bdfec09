// Sockets against plain BSD socket loops over loopback, each in one run of one process:
//  - UDP round trips between two UDP streams (WriteInt, SendUDPMsg, RecvUDPMsg, ReadInt each way)
//    against sendto/recvfrom of the same 4-byte datagrams (target: at least 0.8x the round trips);
//  - 64 MiB through a TCP stream pair with WriteBytes/ReadBytes in 64 KiB pieces against send/recv of
//    the same pieces (target: at least 0.8x the throughput);
//  - WriteInt then ReadInt per call over a TCP stream pair against the same over a file stream.
// The commands are called through the addresses a host gets from the symbol walk, as compiled code
// calls them, inside a real run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_symbols.h"
#include "core/strings.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int kLoopback = 0x7F000001;
constexpr int kRoundTrips = 20000;
constexpr int kPiece = 64 * 1024;
constexpr int kTotalBytes = 64 * 1024 * 1024;
// 1,048,576 ints, written in 256 batches of kIntBatch.
constexpr int kInts = 1 << 20;
constexpr int kIntBatch = 4096;  // ints written before they are read back: well within a socket buffer
constexpr const char* kIntFile = "bench_net_ints.bin";

// Command addresses, filled by lookUp in main before the run starts; each pointer type follows the
// declaration string it is looked up by there.
struct {
  int (*createUdp)(int);
  void (*closeUdp)(int);
  void (*sendUdp)(int, int, int);
  int (*recvUdp)(int);
  int (*udpPort)(int);
  void (*udpTimeouts)(int);
  int (*createServer)(int);
  void (*closeServer)(int);
  int (*openTcp)(StringObject*, int, int);
  int (*acceptTcp)(int);
  void (*closeTcp)(int);
  void (*tcpTimeouts)(int, int);
  void (*writeInt)(int, int);
  int (*readInt)(int);
  int (*createBank)(int);
  void (*freeBank)(int);
  int (*readBytes)(int, int, int, int);
  int (*writeBytes)(int, int, int, int);
  int (*writeFile)(StringObject*);
  int (*readFile)(StringObject*);
  void (*closeFile)(int);
} cmd;

// Timings and checksums set inside the run and printed by main once execute returns; each checksum
// pair must match between a command side and its plain side.
double udpSeconds, plainUdpSeconds, tcpSeconds, plainTcpSeconds, tcpIntSeconds, fileIntSeconds;
long long checkUdp, checkPlainUdp, checkTcpBytes, checkPlainTcpBytes, checkTcpInts, checkFileInts;

void benchUdp() {
  cmd.udpTimeouts(5000);
  // Port 0 lets the system choose; the ports used as destinations below are read back with
  // udpPort.
  int a = cmd.createUdp(0), b = cmd.createUdp(0);
  int portA = cmd.udpPort(a), portB = cmd.udpPort(b);
  Clock::time_point t = Clock::now();
  // a sends i, b reads it and sends back i + 1, a reads that: for i = 5 the checksum gains 6, so
  // all 20000 round trips add up to 200,010,000.
  for (int i = 0; i < kRoundTrips; ++i) {
    cmd.writeInt(a, i);
    cmd.sendUdp(a, kLoopback, portB);
    cmd.recvUdp(b);
    cmd.writeInt(b, cmd.readInt(b) + 1);
    cmd.sendUdp(b, kLoopback, portA);
    cmd.recvUdp(a);
    checkUdp += cmd.readInt(a);
  }
  udpSeconds = secondsSince(t);
  cmd.closeUdp(a);
  cmd.closeUdp(b);

  // The same exchange over plain sockets bound to loopback port 0, whose chosen ports getsockname
  // fills in.
  int sa = socket(AF_INET, SOCK_DGRAM, 0), sb = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addrA{}, addrB{};
  addrA.sin_family = addrB.sin_family = AF_INET;
  addrA.sin_addr.s_addr = addrB.sin_addr.s_addr = htonl(kLoopback);
  socklen_t len = sizeof addrA;
  bind(sa, reinterpret_cast<sockaddr*>(&addrA), sizeof addrA);
  bind(sb, reinterpret_cast<sockaddr*>(&addrB), sizeof addrB);
  getsockname(sa, reinterpret_cast<sockaddr*>(&addrA), &len);
  getsockname(sb, reinterpret_cast<sockaddr*>(&addrB), &len);
  t = Clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    int v = i;
    sendto(sa, &v, 4, 0, reinterpret_cast<sockaddr*>(&addrB), sizeof addrB);
    // A short or failed receive makes the value 0, so a lost datagram shows as a checksum
    // mismatch.
    if (recvfrom(sb, &v, 4, 0, nullptr, nullptr) != 4) v = 0;
    ++v;
    sendto(sb, &v, 4, 0, reinterpret_cast<sockaddr*>(&addrA), sizeof addrA);
    if (recvfrom(sa, &v, 4, 0, nullptr, nullptr) != 4) v = 0;
    checkPlainUdp += v;
  }
  plainUdpSeconds = secondsSince(t);
  close(sa);
  close(sb);
}

// A connected pair of TCP streams: the client and the stream the server accepted.
void tcpPair(int* server, int* client, int* accepted) {
  cmd.tcpTimeouts(10000, 5000);
  // Ports start at 48000 plus the process id mod 1000, raised before each try: pid 12345 tries
  // 48346 first; up to 200 tries until CreateTCPServer returns nonzero, and the client connects to
  // the port last tried.
  int port = 48000 + static_cast<int>(getpid() % 1000);
  *server = 0;
  for (int i = 0; i < 200 && !*server; ++i) *server = cmd.createServer(++port);
  *client = cmd.openTcp(newString("127.0.0.1"), port, 0);
  *accepted = cmd.acceptTcp(*server);
}

void benchTcpBytes() {
  int server, client, accepted;
  tcpPair(&server, &client, &accepted);
  int out = cmd.createBank(kPiece), in = cmd.createBank(kPiece);
  Clock::time_point t = Clock::now();
  // 1024 pieces of 64 KiB; each is written on the client and read on the accepted stream, and the
  // bytes read are summed, 67,108,864 when all arrive.
  for (int done = 0; done < kTotalBytes; done += kPiece) {
    cmd.writeBytes(out, client, 0, kPiece);
    checkTcpBytes += cmd.readBytes(in, accepted, 0, kPiece);
  }
  tcpSeconds = secondsSince(t);
  cmd.freeBank(out);
  cmd.freeBank(in);
  cmd.closeServer(server);
  cmd.closeTcp(client);

  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(kLoopback);
  socklen_t len = sizeof addr;
  bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // Bound to loopback port 0 with a backlog of 1; the client's connect completes into that backlog
  // before accept takes it.
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  int c = socket(AF_INET, SOCK_STREAM, 0);
  connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  int s = accept(listener, nullptr, nullptr);
  std::vector<char> piece(kPiece), back(kPiece);
  t = Clock::now();
  for (int done = 0; done < kTotalBytes; done += kPiece) {
    for (int sent = 0; sent < kPiece;) {
      // send may take only part of the piece, so the loop continues from the offset; MSG_NOSIGNAL
      // turns a broken connection into an error return instead of SIGPIPE, and any error ends the
      // piece.
      ssize_t r = send(c, piece.data() + sent, static_cast<size_t>(kPiece - sent), MSG_NOSIGNAL);
      if (r <= 0) break;
      sent += static_cast<int>(r);
    }
    for (int got = 0; got < kPiece;) {
      // recv likewise returns what has arrived so far, so it loops until the piece is complete.
      ssize_t r = recv(s, back.data() + got, static_cast<size_t>(kPiece - got), 0);
      if (r <= 0) break;
      got += static_cast<int>(r);
      checkPlainTcpBytes += r;
    }
  }
  plainTcpSeconds = secondsSince(t);
  close(c);
  close(s);
  close(listener);
}

void benchInts() {
  int server, client, accepted;
  tcpPair(&server, &client, &accepted);
  Clock::time_point t = Clock::now();
  // Each batch of 4096 ints is written before any is read back; the sum of 0 to 1,048,575 is
  // 549,755,289,600, beyond an int, hence the long long checksums.
  for (int base = 0; base < kInts; base += kIntBatch) {
    for (int i = 0; i < kIntBatch; ++i) cmd.writeInt(client, base + i);
    for (int i = 0; i < kIntBatch; ++i) checkTcpInts += cmd.readInt(accepted);
  }
  tcpIntSeconds = secondsSince(t);
  cmd.closeServer(server);
  cmd.closeTcp(client);

  // The file side's time includes opening, closing and reopening the file, not only the WriteInt
  // and ReadInt calls.
  t = Clock::now();
  int f = cmd.writeFile(newString(kIntFile));
  for (int i = 0; i < kInts; ++i) cmd.writeInt(f, i);
  cmd.closeFile(f);
  f = cmd.readFile(newString(kIntFile));
  for (int i = 0; i < kInts; ++i) checkFileInts += cmd.readInt(f);
  cmd.closeFile(f);
  fileIntSeconds = secondsSince(t);
  std::remove(kIntFile);
}

void program() {
  benchUdp();
  benchTcpBytes();
  benchInts();
}

// Prints each error the run reports to stderr; every other hook stays as QuietDebugger has it.
struct ErrorPrinter : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

// Empty when the sums agree, so it appends nothing to the result line.
const char* mismatch(long long a, long long b) { return a == b ? "" : " CHECKSUM MISMATCH"; }

}  // namespace

int main() {
  krandle::HostRuntime* host = runtimeGetRuntime();
  auto symbols = walkSymbols(host);
  // Each string is a command's declaration; && stops at the first one not found, and main then
  // exits with 1.
  bool ok = lookUp(symbols, cmd.createUdp, "%CreateUDPStream%port=0") &&
            lookUp(symbols, cmd.closeUdp, "CloseUDPStream%udp_stream") &&
            lookUp(symbols, cmd.sendUdp, "SendUDPMsg%udp_stream%dest_ip%dest_port=0") &&
            lookUp(symbols, cmd.recvUdp, "%RecvUDPMsg%udp_stream") &&
            lookUp(symbols, cmd.udpPort, "%UDPStreamPort%udp_stream") &&
            lookUp(symbols, cmd.udpTimeouts, "UDPTimeouts%recv_timeout") &&
            lookUp(symbols, cmd.createServer, "%CreateTCPServer%port") &&
            lookUp(symbols, cmd.closeServer, "CloseTCPServer%tcp_server") &&
            lookUp(symbols, cmd.openTcp, "%OpenTCPStream$server%server_port%local_port=0") &&
            lookUp(symbols, cmd.acceptTcp, "%AcceptTCPStream%tcp_server") &&
            lookUp(symbols, cmd.closeTcp, "CloseTCPStream%tcp_stream") &&
            lookUp(symbols, cmd.tcpTimeouts, "TCPTimeouts%read_millis%accept_millis") &&
            lookUp(symbols, cmd.writeInt, "WriteInt%stream%int") &&
            lookUp(symbols, cmd.readInt, "%ReadInt%stream") &&
            lookUp(symbols, cmd.createBank, "%CreateBank%size=0") &&
            lookUp(symbols, cmd.freeBank, "FreeBank%bank") &&
            lookUp(symbols, cmd.readBytes, "%ReadBytes%bank%file%offset%count") &&
            lookUp(symbols, cmd.writeBytes, "%WriteBytes%bank%file%offset%count") &&
            lookUp(symbols, cmd.writeFile, "%WriteFile$filename") &&
            lookUp(symbols, cmd.readFile, "%ReadFile$filename") &&
            lookUp(symbols, cmd.closeFile, "CloseFile%file_stream");
  if (!ok) return 1;
  ErrorPrinter debugger;
  // Runs program inside a real run with this debugger; all results are read only after it returns.
  host->execute(program, "", &debugger, false, 0);

  // Both sides make kRoundTrips round trips, so the time ratio plain / ours is the rate ratio:
  // plain 1.0 s against ours 1.25 s gives 0.80x, just on target.
  std::printf(
      "UDP round trips, streams: %.0f /s, plain sendto/recvfrom: %.0f /s, ratio %.2fx (target >= 0.8x)%s\n",
      kRoundTrips / udpSeconds, kRoundTrips / plainUdpSeconds, plainUdpSeconds / udpSeconds,
      mismatch(checkUdp, checkPlainUdp));
  double mib = kTotalBytes / 1048576.0;
  std::printf(
      "TCP 64 MiB WriteBytes/ReadBytes: %.0f MiB/s, plain send/recv: %.0f MiB/s, ratio %.2fx (target >= "
      "0.8x)%s\n",
      mib / tcpSeconds, mib / plainTcpSeconds, plainTcpSeconds / tcpSeconds,
      mismatch(checkTcpBytes, checkPlainTcpBytes));
  // Unlike the two lines above, this ratio is TCP time over file time, so above 1 means the TCP
  // stream is slower.
  std::printf("WriteInt+ReadInt per call: TCP stream %.0f ns, file stream %.0f ns, ratio %.2fx the time%s\n",
              tcpIntSeconds / kInts * 1e9, fileIntSeconds / kInts * 1e9, tcpIntSeconds / fileIntSeconds,
              mismatch(checkTcpInts, checkFileInts));
  return 0;
}
