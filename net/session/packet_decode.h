// Decoding of one received packet. A pure function over the received bytes: no state, no I/O, so that
// it can be fuzzed on its own. Everything a peer sends is untrusted; a packet that is cut short, too
// long, of another magic or version, or that breaks a limit of wire_format.h decodes to nothing.
#pragma once
#include <cstdint>
#include <span>

#include "net/session/wire_format.h"

namespace net {

// Fills `out` and returns true for a well-formed packet; returns false (and leaves `out` in an
// unspecified but valid state) for anything else.
bool decodePacket(std::span<const uint8_t> bytes, Packet& out);

}  // namespace net
