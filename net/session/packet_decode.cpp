// The session protocol's decoder: every read is bounded by the received bytes, every count and length
// by the limits of wire_format.h, and every packet must be consumed exactly.
#include "net/session/packet_decode.h"

#include <cstring>

namespace net {
namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool u8(uint8_t& v) {
    if (left() < 1) return false;
    v = b_[at_++];
    return true;
  }
  bool u16(uint16_t& v) {
    if (left() < 2) return false;
    // Little-endian: bytes 0x34 0x12 give 0x1234, and both bytes are promoted to int before the
    // shift.
    v = static_cast<uint16_t>(b_[at_] | b_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool u32(uint32_t& v) {
    uint16_t lo, hi;
    // Checking for four bytes first means a short read fails before either half is taken.
    if (left() < 4 || !u16(lo) || !u16(hi)) return false;
    v = lo | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  bool u64(uint64_t& v) {
    uint32_t lo, hi;
    if (left() < 8 || !u32(lo) || !u32(hi)) return false;
    v = lo | static_cast<uint64_t>(hi) << 32;
    return true;
  }
  bool text(std::string& s) {
    uint16_t n;
    // A length over kMaxNameBytes fails even when that many bytes are present, so a prefix of 2000
    // is refused outright.
    if (!u16(n) || n > kMaxNameBytes || left() < n) return false;
    s.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
    at_ += n;
    return true;
  }
  // Takes every remaining byte, so done() holds afterwards; the span points into the caller's
  // buffer.
  std::span<const uint8_t> rest() {
    std::span<const uint8_t> r = b_.subspan(at_);
    at_ = b_.size();
    return r;
  }
  size_t left() const { return b_.size() - at_; }
  bool done() const { return at_ == b_.size(); }

 private:
  std::span<const uint8_t> b_;
  size_t at_ = 0;
};

// Peer ids run from 1 to kMaxPeerId; 0 is refused.
bool validPeer(uint16_t p) { return p != 0 && p <= kMaxPeerId; }
// For example 0x00030001 (peer 3, counter 1) passes, 0x00030000 fails on its zero counter, and
// 0x80000001 fails because its owner 0x8000 exceeds kMaxPeerId.
bool validPlayer(uint32_t id) { return validPeer(ownerOfPlayer(id)) && (id & 0xffff) != 0; }

bool peerRecord(Reader& r, PeerRecord& p) {
  // A record is 8 bytes: peer, IPv4 address, port. The fields are checked only after all three are
  // read, and the address itself is not checked.
  return r.u16(p.peer) && r.u32(p.ip) && r.u16(p.port) && validPeer(p.peer) && p.port != 0;
}

// Reads the fields of p.kind in wire order; false on any short read or broken limit.
bool body(Reader& r, Packet& p) {
  switch (p.kind) {
    case PacketKind::Query:
      return r.u32(p.nonce);
    case PacketKind::Answer:
      return r.u32(p.nonce) && r.u64(p.session) && r.text(p.name);
    case PacketKind::Join:
      return r.u64(p.session);
    case PacketKind::Welcome: {
      uint16_t count;
      if (!r.u64(p.session) || !r.u16(p.peer) || !r.u16(p.hostPeer) || !r.u16(p.nextPeer) ||
          !r.text(p.name) || !r.u16(count))
        return false;
      // Each peer record takes 8 bytes, so checking count * 8 against the bytes left keeps the
      // resize within what was received. Since count is at most kMaxPeers, the product stays
      // small.
      if (!validPeer(p.peer) || !validPeer(p.hostPeer) || count > kMaxPeers || r.left() < count * 8u)
        return false;
      p.peers.resize(count);
      for (PeerRecord& rec : p.peers)
        if (!peerRecord(r, rec)) return false;
      return true;
    }
    case PacketKind::PeerJoined: {
      PeerRecord rec;
      if (!peerRecord(r, rec)) return false;
      p.peer = rec.peer;
      p.ip = rec.ip;
      p.port = rec.port;
      return true;
    }
    case PacketKind::PeerLeft:
      return r.u16(p.peer) && validPeer(p.peer);
    case PacketKind::Hello:
      return r.u64(p.session) && r.u16(p.peer) && validPeer(p.peer);
    case PacketKind::Players: {
      uint16_t count;
      // Each record takes at least 6 bytes: refuse a count the packet cannot hold before reserving.
      if (!r.u16(count) || count > kMaxPlayersPerPeer || r.left() < count * 6u) return false;
      p.players.resize(count);
      for (PlayerRecord& rec : p.players)
        if (!r.u32(rec.id) || !validPlayer(rec.id) || !r.text(rec.name)) return false;
      return true;
    }
    case PacketKind::PlayerCreated:
      return r.u32(p.player) && validPlayer(p.player) && r.text(p.name);
    case PacketKind::PlayerDestroyed:
      return r.u32(p.player) && validPlayer(p.player);
    case PacketKind::Message:
      // A message has no length field: it runs to the end of the packet, and its span stays valid
      // only as long as the received bytes do.
      p.payload = r.rest();
      return p.payload.size() >= kPayloadHeaderSize && p.payload.size() <= kMaxPayloadBytes;
    case PacketKind::Refused:
      // A refusal has no body, so done() then rejects any byte after the header.
      return true;
  }
  // Reached only for a kind value that is none of the listed ones.
  return false;
}

}  // namespace

bool decodePacket(std::span<const uint8_t> bytes, Packet& out) {
  // The 6-byte header holds 4 bytes of magic, the version at offset 4 and the kind at offset 5.
  if (bytes.size() < kWireHeaderSize || std::memcmp(bytes.data(), kWireMagic, 4) != 0 ||
      bytes[4] != kWireVersion)
    return false;
  uint8_t kind = bytes[5];
  // The range check relies on the kinds being numbered 1 to 12 without gaps.
  if (kind < static_cast<uint8_t>(PacketKind::Query) || kind > static_cast<uint8_t>(PacketKind::Refused))
    return false;
  out.kind = static_cast<PacketKind>(kind);
  // The lists, the text and the payload are cleared so a reused Packet carries none of them from
  // an earlier decode. The scalar fields keep old values until a kind's own fields overwrite them.
  out.name.clear();
  out.peers.clear();
  out.players.clear();
  out.payload = {};
  Reader r(bytes.subspan(kWireHeaderSize));
  // done() refuses trailing bytes, so a packet must be consumed exactly.
  return body(r, out) && r.done();
}

}  // namespace net
