// Container checks before decoding (see file_integrity.h). Files of other kinds pass: their decoders
// find damage themselves (a short read, a parse error).
#include "audio/decode/file_integrity.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

enum class Chunk { whole, cut, notFound };

// Walks the chunks of a RIFF (little-endian sizes) or FORM (big-endian) file to the one that holds the
// sound ("data" in WAV, "SSND" in AIFF): it is whole when it and every chunk before it lie inside the
// file. Some writers count the container's own 8-byte header in its size, so that size alone would
// call a whole file cut. A chunk id that is not text (a writer that left out a pad byte) or a long run
// of chunks without the sound ends the walk with notFound.
Chunk soundChunk(std::ifstream& in, uint64_t fileSize, bool bigEndian, const char* soundId) {
  constexpr int kMaxChunks = 1024;
  uint64_t pos = 12;
  for (int i = 0; i < kMaxChunks && pos + 8 <= fileSize; ++i) {
    unsigned char h[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return Chunk::notFound;
    for (int k = 0; k < 4; ++k)
      if (h[k] < 0x20 || h[k] > 0x7E) return Chunk::notFound;
    const uint32_t len = bigEndian ? be32(h + 4) : le32(h + 4);
    const uint64_t end = pos + 8 + len;
    if (std::memcmp(h, soundId, 4) == 0)  // a size of 0 or 0xFFFFFFFF is a streaming writer's "unknown"
      return len == 0 || len == 0xFFFFFFFFu || end <= fileSize ? Chunk::whole : Chunk::cut;
    if (end > fileSize) return Chunk::cut;
    pos = end + (len & 1);
  }
  return Chunk::notFound;
}

// A RIFF or FORM file is whole when its sound chunk is. A container size of 0 or 0xFFFFFFFF is what
// streaming writers leave, meaning "unknown"; where the walk cannot find the sound chunk, the size the
// container announces must fit the file (one byte of missing pad is tolerated).
bool riffWhole(std::ifstream& in, uint64_t fileSize, uint32_t announced, bool bigEndian,
               const char* soundId) {
  if (announced == 0 || announced == 0xFFFFFFFFu) return true;
  const Chunk sound = soundChunk(in, fileSize, bigEndian, soundId);
  if (sound != Chunk::notFound) return sound == Chunk::whole;
  return uint64_t(announced) + 8 <= fileSize + 1;
}

// An Ogg stream is whole when its last page is complete and marked as the end of the stream.
bool oggWhole(std::ifstream& in, uint64_t fileSize) {
  const uint64_t tail = fileSize < 70000 ? fileSize : 70000;  // a page is at most 65 307 bytes
  std::vector<unsigned char> buf(tail);
  in.seekg(static_cast<std::streamoff>(fileSize - tail));
  if (!in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(tail))) return false;
  for (size_t i = tail >= 27 ? tail - 27 + 1 : 0; i-- > 0;) {
    if (std::memcmp(&buf[i], "OggS", 4) != 0) continue;
    size_t segments = buf[i + 26];
    if (i + 27 + segments > tail) continue;
    size_t body = 0;
    for (size_t s = 0; s < segments; ++s) body += buf[i + 27 + s];
    if (i + 27 + segments + body == tail) return (buf[i + 5] & 4) != 0;
  }
  return false;
}

}  // namespace

bool fileLooksWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const uint64_t size = static_cast<uint64_t>(in.tellg());
  unsigned char head[12] = {};
  in.seekg(0);
  if (size < sizeof head || !in.read(reinterpret_cast<char*>(head), sizeof head)) return true;
  if (std::memcmp(head, "RIFF", 4) == 0) return riffWhole(in, size, le32(head + 4), false, "data");
  if (std::memcmp(head, "FORM", 4) == 0)  // AIFF and AIFF-C keep their sound in SSND, 8SVX in BODY
    return riffWhole(in, size, be32(head + 4), true, std::memcmp(head + 8, "8SVX", 4) == 0 ? "BODY" : "SSND");
  if (std::memcmp(head, "OggS", 4) == 0) return oggWhole(in, size);
  return true;
}
