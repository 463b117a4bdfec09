// A binary file stream over a POSIX file descriptor with one buffer of its own.
//
// The buffer holds either bytes read ahead or bytes waiting to be written, never both: switching
// direction writes out pending bytes, or moves the descriptor back over the unread read-ahead, so the
// position a program sees is always the one it reached. Everything written is handed to the operating
// system no later than the destructor.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/stream.h"

class FileStream final : public Stream {
 public:
  enum class Mode { Read, Write, Update };  // "rb", "wb" (create or truncate), "r+b" (existing file)

  // Opens a file by its real path; null when it cannot be opened or is not a regular file.
  static FileStream* open(const std::string& path, Mode mode);
  ~FileStream() override;

  int read(void* buffer, int count) override;
  int write(const void* buffer, int count) override;
  // Bytes already held in the read buffer; never asks the operating system.
  int avail() override { return readEnd_ - readPos_; }
  // 1 when a look at the next byte finds none, or the file is open only for writing.
  int eof() override;

  int64_t position() const { return fdPos_ - (readEnd_ - readPos_) + writeLen_; }
  // Moves to `pos` bytes from the start; the new position, or -1 when the move fails.
  int64_t seek(int64_t pos);
  // Hands pending bytes to the operating system; false when some could not be written.
  bool flush();

 private:
  FileStream(int fd, bool canRead, bool canWrite);
  bool fill();
  void dropReadAhead();

  static constexpr int kBufferSize = 32768;
  int fd_;
  bool canRead_, canWrite_;
  std::unique_ptr<char[]> buffer_;
  int readPos_ = 0, readEnd_ = 0;  // unread read-ahead is buffer_[readPos_, readEnd_)
  int writeLen_ = 0;               // pending output is buffer_[0, writeLen_)
  int64_t fdPos_ = 0;              // the descriptor's own offset
};
