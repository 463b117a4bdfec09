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

// The size a RIFF or FORM container announces covers the whole file; 0 and 0xFFFFFFFF are what
// streaming writers leave, meaning "unknown". One byte of missing pad is tolerated.
bool containerWhole(uint32_t announced, uint64_t fileSize) {
  if (announced == 0 || announced == 0xFFFFFFFFu) return true;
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
  if (std::memcmp(head, "RIFF", 4) == 0) return containerWhole(le32(head + 4), size);
  if (std::memcmp(head, "FORM", 4) == 0) return containerWhole(be32(head + 4), size);
  if (std::memcmp(head, "OggS", 4) == 0) return oggWhole(in, size);
  return true;
}
