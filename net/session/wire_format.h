// The session protocol's packets: what one peer sends another over a connection (or, for discovery,
// as a plain datagram), and the limits every decoder enforces.
//
// Every packet starts with the 4-byte magic "KrMp", a version byte and a kind byte, so that a peer of
// another protocol version (or a stray datagram) is recognised and refused before anything else is
// read. Integers are little-endian; a text is a 16-bit length and that many bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr uint8_t kWireMagic[4] = {'K', 'r', 'M', 'p'};
inline constexpr uint8_t kWireVersion = 1;
inline constexpr size_t kWireHeaderSize = 6;

// Limits of what a packet may carry; anything beyond them is a malformed packet.
inline constexpr size_t kMaxNameBytes = 1024;         // session and player names
inline constexpr size_t kMaxPeers = 64;               // programs in one session
inline constexpr size_t kMaxPlayersPerPeer = 1024;    // players one program may own at once
inline constexpr size_t kMaxPayloadBytes = 1u << 20;  // one player message, header included
inline constexpr size_t kPayloadHeaderSize = 9;       // sender id, receiver id, type byte
inline constexpr uint16_t kMaxPeerId = 0x7fff;        // keeps every player id a positive int32

// A player id is its owner's peer id in the high 16 bits and the owner's own counter (never 0) in the
// low 16 bits, so the owner of any id can be checked without a table.
inline uint16_t ownerOfPlayer(uint32_t player) { return static_cast<uint16_t>(player >> 16); }

// The payload's sender and receiver ids are little-endian words.
inline uint32_t readLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void writeLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Milliseconds of the monotonic clock: time-outs and refresh intervals of the session layer.
uint64_t sessionClockMs();

enum class PacketKind : uint8_t {
  Query = 1,             // datagram: which session answers here?
  Answer = 2,            // datagram: the host's answer to a query
  Join = 3,              // joiner -> host, first packet of the connection
  Welcome = 4,           // host -> joiner: your peer id and the other members
  PeerJoined = 5,        // host -> members: a new member, which will connect to you
  PeerLeft = 6,          // host -> members: a member is gone
  Hello = 7,             // joiner -> member, first packet of the connection
  Players = 8,           // the sender's own players, authoritative, once per connection
  PlayerCreated = 9,     // the sender created a player
  PlayerDestroyed = 10,  // the sender deleted a player
  Message = 11,          // a player message: the 9-byte payload header and the text
  Refused = 12,          // host -> joiner: not this session, or the session is full
};

struct PeerRecord {
  uint16_t peer = 0;
  uint32_t ip = 0;  // IPv4, host byte order
  uint16_t port = 0;
};

struct PlayerRecord {
  uint32_t id = 0;
  std::string name;
};

// One decoded packet. Only the fields of its kind are set; `payload` points into the decoded bytes.
struct Packet {
  PacketKind kind = PacketKind::Query;
  uint32_t nonce = 0;
  uint64_t session = 0;
  uint16_t peer = 0;
  uint16_t hostPeer = 0;
  uint16_t nextPeer = 0;
  uint16_t port = 0;
  uint32_t ip = 0;
  uint32_t player = 0;
  std::string name;
  std::vector<PeerRecord> peers;
  std::vector<PlayerRecord> players;
  std::span<const uint8_t> payload;
};

// Encoders: each clears `out` and writes one whole packet into it.
void encodeQuery(std::vector<uint8_t>& out, uint32_t nonce);
void encodeAnswer(std::vector<uint8_t>& out, uint32_t nonce, uint64_t session, std::string_view name);
void encodeJoin(std::vector<uint8_t>& out, uint64_t session);
void encodeWelcome(std::vector<uint8_t>& out, uint64_t session, uint16_t yourPeer, uint16_t hostPeer,
                   uint16_t nextPeer, std::string_view name, std::span<const PeerRecord> peers);
void encodePeerJoined(std::vector<uint8_t>& out, const PeerRecord& peer);
void encodePeerLeft(std::vector<uint8_t>& out, uint16_t peer);
void encodeHello(std::vector<uint8_t>& out, uint64_t session, uint16_t peer);
void encodePlayers(std::vector<uint8_t>& out, std::span<const PlayerRecord> players);
void encodePlayerCreated(std::vector<uint8_t>& out, uint32_t player, std::string_view name);
void encodePlayerDestroyed(std::vector<uint8_t>& out, uint32_t player);
// The message header alone; the payload bytes follow it in the same packet.
void encodeMessageHeader(std::vector<uint8_t>& out);
void encodeRefused(std::vector<uint8_t>& out);

}  // namespace net
