// The session layer's packets, as a peer (or any sender of a datagram) delivers them.
#include <cstdlib>

#include "net/session/packet_decode.h"

namespace {

// Encodes a decoded packet again with the encoder of its kind; false for kinds without a full encoder.
bool encodeAgain(const net::Packet& p, std::vector<uint8_t>& out) {
  using net::PacketKind;
  switch (p.kind) {
    case PacketKind::Query:
      net::encodeQuery(out, p.nonce);
      return true;
    case PacketKind::Answer:
      net::encodeAnswer(out, p.nonce, p.session, p.name);
      return true;
    case PacketKind::Join:
      net::encodeJoin(out, p.session);
      return true;
    case PacketKind::Welcome:
      net::encodeWelcome(out, p.session, p.peer, p.hostPeer, p.nextPeer, p.name, p.peers);
      return true;
    case PacketKind::PeerLeft:
      net::encodePeerLeft(out, p.peer);
      return true;
    case PacketKind::Hello:
      net::encodeHello(out, p.session, p.peer);
      return true;
    case PacketKind::Players:
      net::encodePlayers(out, p.players);
      return true;
    case PacketKind::PlayerCreated:
      net::encodePlayerCreated(out, p.player, p.name);
      return true;
    case PacketKind::PlayerDestroyed:
      net::encodePlayerDestroyed(out, p.player);
      return true;
    case PacketKind::Refused:
      net::encodeRefused(out);
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::Packet packet;
  if (!net::decodePacket(std::span<const uint8_t>(data, size), packet)) return 0;
  if (packet.kind == net::PacketKind::Message) {
    // The payload lies inside the packet and holds at least its header.
    if (packet.payload.data() < data || packet.payload.data() + packet.payload.size() > data + size ||
        packet.payload.size() < net::kPayloadHeaderSize)
      std::abort();
    return 0;
  }
  // What decodes encodes back to a packet that decodes to the same fields.
  std::vector<uint8_t> again;
  if (!encodeAgain(packet, again)) return 0;
  net::Packet reread;
  if (!net::decodePacket(again, reread) || reread.kind != packet.kind || reread.name != packet.name ||
      reread.session != packet.session || reread.peers.size() != packet.peers.size() ||
      reread.players.size() != packet.players.size() || reread.player != packet.player)
    std::abort();
  return 0;
}
