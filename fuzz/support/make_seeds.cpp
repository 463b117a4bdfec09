// Writes the seed inputs that are easiest made with the run-time's own writers: session packets of
// every kind (through the encoders) and module images (through the image writer). Usage:
//   make_seeds PACKET_DIR IMAGE_DIR
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/attached_module.h"
#include "host/module_image.h"
#include "net/session/wire_format.h"

namespace {

// Writes the bytes to dir/name; a file that cannot be opened ends the whole program with status 1,
// naming the file.
void save(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) {
    std::perror(name.c_str());
    std::exit(1);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void packets(const std::string& dir) {
  std::vector<uint8_t> p;
  const net::PeerRecord peers[2] = {{1, 0x7f000001, 47700}, {2, 0x7f000001, 47701}};
  const net::PlayerRecord players[2] = {{0x10001, "Ann"}, {0x10002, "Bob"}};
  // Each kind is encoded into the same buffer `p` and saved at once, before the next encoder uses
  // it.
  net::encodeQuery(p, 42), save(dir, "query", p);
  net::encodeAnswer(p, 42, 0x1122334455667788ull, "Game"), save(dir, "answer", p);
  net::encodeJoin(p, 7), save(dir, "join", p);
  net::encodeWelcome(p, 7, 3, 1, 4, "Game", peers), save(dir, "welcome", p);
  net::encodePeerJoined(p, peers[1]), save(dir, "peer_joined", p);
  net::encodePeerLeft(p, 2), save(dir, "peer_left", p);
  net::encodeHello(p, 7, 3), save(dir, "hello", p);
  net::encodePlayers(p, players), save(dir, "players", p);
  net::encodePlayerCreated(p, 0x10003, "Cy"), save(dir, "player_created", p);
  net::encodePlayerDestroyed(p, 0x10003), save(dir, "player_destroyed", p);
  net::encodeRefused(p), save(dir, "refused", p);
  net::encodeMessageHeader(p);
  // The message payload is built by hand: player 0x10001 (Ann's id above) at offset 0, zero at 4,
  // one at 8, then "hello" from offset 9.
  std::vector<uint8_t> payload(net::kPayloadHeaderSize + 5, 0);
  net::writeLE32(payload.data(), 0x10001);
  net::writeLE32(payload.data() + 4, 0);
  payload[8] = 1;
  std::copy_n("hello", 5, payload.begin() + 9);
  p.insert(p.end(), payload.begin(), payload.end());
  save(dir, "message", p);
}

void images(const std::string& dir) {
  ModuleImage image;
  // mov eax, [abs]; call rel32; ret; a data word
  image.code = {0xa1, 0, 0, 0, 0, 0xe8, 0, 0, 0, 0, 0xc3, 0, 0, 0, 0, 0};
  image.symbols = {{"main", 0}, {"data", 12}};
  // These run-time names are among those the module image target's link table resolves, so linking
  // these seeds runs the patching path.
  image.relative = {{"_fgraphics", 6}};
  image.absolute = {{"data", 1}, {"__krStrConst", 12}};
  const std::vector<uint8_t> bytes = serializeModuleImage(image);
  save(dir, "image", bytes);
  std::vector<uint8_t> executable = {0x7f, 'E', 'L', 'F', 1, 1, 1, 0};
  attachModule(executable, bytes);
  save(dir, "attached", executable);
  // With no symbols left, the image has no "main" and no "data".
  image.symbols.clear();
  image.absolute = {{"_fend", 12}};
  save(dir, "missing_symbol", serializeModuleImage(image));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds PACKET_DIR IMAGE_DIR\n");
    return 2;
  }
  packets(argv[1]);
  images(argv[2]);
  return 0;
}
