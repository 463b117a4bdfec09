// The inert socket backend of a machine without networking: nothing can be made, nothing is found.
#include "net/sockets/socket_api.h"

namespace {

// Every method reports failure in the form the interface gives it: -1 from the calls that make
// sockets and from pending, kSocketFailed from accept and the transfers, and empty or zero results
// elsewhere, so callers take their usual failure paths.
class NullSocketApi final : public SocketApi {
 public:
  bool ready() const override { return false; }
  std::vector<uint32_t> lookUp(const char*) override { return {}; }
  bool parseDotted(const char*, uint32_t*) override { return false; }
  int openDatagram(int) override { return -1; }
  int openListener(int, int) override { return -1; }
  int startConnect(SocketAddress, int) override { return -1; }
  bool finishConnect(int) override { return false; }
  int accept(int) override { return kSocketFailed; }
  void close(int) override {}
  // Returns Failed rather than TimedOut, so Deadline::wait returns at once instead of waiting out
  // its time-out in slices.
  WaitResult wait(int, WaitFor, int) override { return WaitResult::Failed; }
  int receive(int, void*, int) override { return kSocketFailed; }
  int send(int, const void*, int) override { return kSocketFailed; }
  int pending(int) override { return -1; }
  int receiveFrom(int, void*, int, SocketAddress*) override { return kSocketFailed; }
  int sendTo(int, const void*, int, SocketAddress) override { return kSocketFailed; }
  SocketAddress localAddress(int) override { return {}; }
  SocketAddress peerAddress(int) override { return {}; }
};

}  // namespace

// Each call makes a new instance.
SocketApi* openNullSocketApi() { return new NullSocketApi(); }
