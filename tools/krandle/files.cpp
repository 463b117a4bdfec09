// File helpers of the krandle tool.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/krandle/commands.h"

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  // Opened at the end (ate) so that tellg gives the size; the stream then seeks back to read the
  // whole file at once.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::streamoff size = in.tellg();
  // A negative size leaves the vector empty and is reported as a read failure below.
  out.resize(size > 0 ? static_cast<size_t>(size) : 0);
  in.seekg(0);
  if (size < 0 || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    error = path + ": cannot read";
    return false;
  }
  return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode,
               std::string& error) {
  // Written to a temporary beside the target, named with the process id, then renamed over it, so
  // the target holds either the old file or the whole new one.
  std::string temp = path + ".tmp" + std::to_string(getpid());
  // Created 0600 until fchmod below sets the final mode.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = temp + ": cannot create: " + std::strerror(errno);
    return false;
  }
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    // An interrupted write is retried; a write of 0 bytes ends the loop as a failure.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) p += n, left -= static_cast<size_t>(n);
  }
  ok = ok && fchmod(fd, mode) == 0;
  // close runs even after a failed write, so the descriptor is never left open.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  error = path + ": cannot write: " + std::strerror(errno);
  // The temporary is removed on any failure.
  unlink(temp.c_str());
  return false;
}

std::string toolDirectory() {
  char buffer[4096];
  // readlink does not NUL-terminate, so the length it returns bounds the string; the result is "."
  // when the link cannot be read or holds no slash.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}
