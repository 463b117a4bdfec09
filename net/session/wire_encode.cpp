// Encoders of the session protocol's packets (layouts in wire_format.h).
#include <chrono>
#include <cstring>

#include "net/session/wire_format.h"

namespace net {
namespace {

void u8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
// Low byte first: 0x1234 is written as 0x34, 0x12, as the decoder reads it.
void u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Built from two 16-bit halves, low half first, so 0x11223344 comes out as 44 33 22 11.
void u32(std::vector<uint8_t>& out, uint32_t v) {
  u16(out, static_cast<uint16_t>(v));
  u16(out, static_cast<uint16_t>(v >> 16));
}
void u64(std::vector<uint8_t>& out, uint64_t v) {
  u32(out, static_cast<uint32_t>(v));
  u32(out, static_cast<uint32_t>(v >> 32));
}
// Names longer than the limit are cut to it; callers refuse such names before they get here.
void text(std::vector<uint8_t>& out, std::string_view s) {
  // Cutting here keeps the length prefix within kMaxNameBytes, which the decoder would otherwise
  // refuse.
  if (s.size() > kMaxNameBytes) s = s.substr(0, kMaxNameBytes);
  u16(out, static_cast<uint16_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
void header(std::vector<uint8_t>& out, PacketKind kind) {
  // Clearing makes every encoder start a fresh packet in `out`. Magic, version and kind add up to
  // kWireHeaderSize, 6 bytes.
  out.clear();
  for (uint8_t b : kWireMagic) out.push_back(b);
  u8(out, kWireVersion);
  u8(out, static_cast<uint8_t>(kind));
}

}  // namespace

void encodeQuery(std::vector<uint8_t>& out, uint32_t nonce) {
  header(out, PacketKind::Query);
  u32(out, nonce);
}

void encodeAnswer(std::vector<uint8_t>& out, uint32_t nonce, uint64_t session, std::string_view name) {
  header(out, PacketKind::Answer);
  u32(out, nonce);
  u64(out, session);
  text(out, name);
}

void encodeJoin(std::vector<uint8_t>& out, uint64_t session) {
  header(out, PacketKind::Join);
  u64(out, session);
}

void encodeWelcome(std::vector<uint8_t>& out, uint64_t session, uint16_t yourPeer, uint16_t hostPeer,
                   uint16_t nextPeer, std::string_view name, std::span<const PeerRecord> peers) {
  header(out, PacketKind::Welcome);
  u64(out, session);
  u16(out, yourPeer);
  u16(out, hostPeer);
  u16(out, nextPeer);
  text(out, name);
  // The count is cast to 16 bits, and the decoder refuses more than kMaxPeers records.
  u16(out, static_cast<uint16_t>(peers.size()));
  for (const PeerRecord& p : peers) {
    // Field order matches the decoder's peer record: peer, address, port, 8 bytes per record.
    u16(out, p.peer);
    u32(out, p.ip);
    u16(out, p.port);
  }
}

void encodePeerJoined(std::vector<uint8_t>& out, const PeerRecord& peer) {
  header(out, PacketKind::PeerJoined);
  u16(out, peer.peer);
  u32(out, peer.ip);
  u16(out, peer.port);
}

void encodePeerLeft(std::vector<uint8_t>& out, uint16_t peer) {
  header(out, PacketKind::PeerLeft);
  u16(out, peer);
}

void encodeHello(std::vector<uint8_t>& out, uint64_t session, uint16_t peer) {
  header(out, PacketKind::Hello);
  u64(out, session);
  u16(out, peer);
}

void encodePlayers(std::vector<uint8_t>& out, std::span<const PlayerRecord> players) {
  header(out, PacketKind::Players);
  // The decoder accepts at most kMaxPlayersPerPeer records, each at least 6 bytes.
  u16(out, static_cast<uint16_t>(players.size()));
  for (const PlayerRecord& p : players) {
    // Each id must carry a valid owner peer in its high half and a non-zero low half, or the
    // decoder refuses the whole packet.
    u32(out, p.id);
    text(out, p.name);
  }
}

void encodePlayerCreated(std::vector<uint8_t>& out, uint32_t player, std::string_view name) {
  header(out, PacketKind::PlayerCreated);
  u32(out, player);
  text(out, name);
}

void encodePlayerDestroyed(std::vector<uint8_t>& out, uint32_t player) {
  header(out, PacketKind::PlayerDestroyed);
  u32(out, player);
}

// Writes only the 6 header bytes. The decoder takes every byte after them as the payload, which
// must be from 9 bytes to kMaxPayloadBytes long.
void encodeMessageHeader(std::vector<uint8_t>& out) { header(out, PacketKind::Message); }

// A refusal is the bare header, and the decoder rejects anything after it.
void encodeRefused(std::vector<uint8_t>& out) { header(out, PacketKind::Refused); }

uint64_t sessionClockMs() {
  using namespace std::chrono;
  // The steady clock's epoch is arbitrary, so only the difference between two readings means
  // anything.
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace net
