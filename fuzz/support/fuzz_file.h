// The fuzz input as a file, for readers that take a path (pictures, sounds, streams, attached modules).
//
// The bytes live in one memory file per process (memfd), rewritten for every input; each name the
// caller asks for is a symbolic link in $TMPDIR (else /tmp) to it, so the reader opens and reads a
// regular file by name exactly as it opens a program's file, at the cost of two system calls per input.
// The name's extension is the caller's, because some readers choose a format by it.
#pragma once
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

class FuzzFile {
 public:
  FuzzFile() : fd_(memfd_create("krandle-fuzz-input", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
  }
  ~FuzzFile() {
    for (auto& [ext, path] : paths_) ::unlink(path.c_str());
    ::close(fd_);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  // Makes `data` the file's contents and returns a name of it ending in `ext` (".wav", or "").
  const std::string& write(const char* ext, const uint8_t* data, size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
    auto it = paths_.find(ext);
    if (it == paths_.end()) {
      const char* dir = std::getenv("TMPDIR");
      const std::string pid = std::to_string(getpid());
      std::string path = std::string(dir && *dir ? dir : "/tmp") + "/krandle-fuzz-" + pid + "-input" + ext;
      const std::string target = "/proc/" + pid + "/fd/" + std::to_string(fd_);
      ::unlink(path.c_str());
      if (::symlink(target.c_str(), path.c_str()) != 0) std::abort();
      it = paths_.emplace(ext, std::move(path)).first;
    }
    return it->second;
  }

 private:
  int fd_;
  std::map<std::string, std::string> paths_;
};
