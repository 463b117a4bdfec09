// Module images attached to executables (format in attached_module.h).
#include "host/attached_module.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The twelve trailer bytes that follow the size; they are not a string, so no terminator is stored
// or compared.
constexpr char kMagic[12] = {'K', 'r', 'a', 'n', 'd', 'l', 'e', 'M', 'o', 'd', 'u', 'l'};

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Reads exactly n bytes at `offset`, retrying short reads.
bool readAt(int fd, void* buffer, size_t n, off_t offset) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    ssize_t got = pread(fd, p, n, offset);
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 (end of file before n bytes) counts as failure, so a short file ends the loop
    // instead of spinning.
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

}  // namespace

void attachModule(std::vector<uint8_t>& file, const std::vector<uint8_t>& image) {
  file.insert(file.end(), image.begin(), image.end());
  uint32_t size = static_cast<uint32_t>(image.size());
  // Size is stored low byte first: 0x00012345 becomes 45 23 01 00.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
  file.insert(file.end(), kMagic, kMagic + sizeof kMagic);
}

bool readAttachedModule(const char* path, std::vector<uint8_t>& image, std::string* error) {
  image.clear();
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(error, std::string("cannot open ") + path + ": " + std::strerror(errno));
  bool ok = false;
  struct stat st;
  uint8_t trailer[kAttachedTrailerSize];
  // Short-circuit order matters: the size check keeps the trailer offset non-negative, and the
  // magic is compared only after the trailer was read.
  if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kAttachedTrailerSize) ||
      !readAt(fd, trailer, sizeof trailer, st.st_size - static_cast<off_t>(sizeof trailer)) ||
      std::memcmp(trailer + 4, kMagic, sizeof kMagic) != 0) {
    fail(error, std::string(path) + " carries no module");
  } else {
    uint32_t size = uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 |
                    uint32_t(trailer[3]) << 24;
    // Computed in 64 bits so that a size from a damaged trailer cannot wrap; e.g. a 100-byte file
    // claiming 90 gives start −6 and is rejected.
    int64_t start = int64_t(st.st_size) - int64_t(sizeof trailer) - int64_t(size);
    if (start < 0) {
      fail(error, std::string(path) + ": attached module is larger than the file");
    } else {
      image.resize(size);
      ok = readAt(fd, image.data(), size, static_cast<off_t>(start));
      if (!ok) fail(error, std::string("cannot read ") + path);
    }
  }
  // Every path after a successful open closes the descriptor here; ok is true only after a
  // complete read.
  close(fd);
  return ok;
}
