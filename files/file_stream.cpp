// Buffered binary file streams.
#include "files/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// read() until `count` bytes arrived or the file ends; the count that arrived.
int64_t readFully(int fd, char* p, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t r = ::read(fd, p + done, static_cast<size_t>(count - done));
    // A signal interruption retries the same read; end of file (0) or any other error ends the
    // loop, and the bytes gathered so far are the result.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  return done;
}

// The output twin of readFully: retries on EINTR, stops at the first failed or zero-byte write,
// and returns how many bytes went out, which flush and write compare with what they asked for.
int64_t writeFully(int fd, const char* p, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t r = ::write(fd, p + done, static_cast<size_t>(count - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  return done;
}

}  // namespace

FileStream* FileStream::open(const std::string& path, Mode mode) {
  // Only regular files are file streams: a FIFO or a terminal would wait for a peer, a device like
  // /dev/zero never ends. Non-blocking while opening, so that a FIFO is refused instead of waited for.
  int flags = O_CLOEXEC | O_LARGEFILE | O_NONBLOCK;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::Write:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case Mode::Update:
      flags |= O_RDWR;
      break;
  }
  int fd;
  // Retried while a signal interrupts; the mode 0666 only matters when Write mode's O_CREAT makes
  // the file, and the process umask narrows it.
  do fd = ::open(path.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat64 st;
  // Once the file is known to be regular, O_NONBLOCK is cleared so later reads and writes wait
  // normally; any failure here closes the descriptor before returning null.
  if (fstat64(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  // Read mode may only read, Write mode only write, Update both.
  return new FileStream(fd, mode != Mode::Write, mode != Mode::Read);
}

FileStream::FileStream(int fd, bool canRead, bool canWrite)
    : fd_(fd), canRead_(canRead), canWrite_(canWrite), buffer_(new char[kBufferSize]) {}

FileStream::~FileStream() {
  // Pending output goes to the operating system before the close; a failure to write it is not
  // reported.
  flush();
  ::close(fd_);
}

bool FileStream::flush() {
  if (writeLen_ == 0) return true;
  int64_t done = writeFully(fd_, buffer_.get(), writeLen_);
  fdPos_ += done;
  bool ok = done == writeLen_;
  writeLen_ = 0;  // what the system refused (a full disk) is not retried forever
  return ok;
}

// Gives the unread read-ahead back: the descriptor returns to the position the program reached.
void FileStream::dropReadAhead() {
  if (readEnd_ == 0) return;
  // For example, with fdPos_ 32768, readEnd_ 32768 and readPos_ 100, the program stands at 100, so
  // the descriptor is moved back over the 32668 unread bytes.
  int64_t pos = position();
  if (lseek64(fd_, pos, SEEK_SET) >= 0) fdPos_ = pos;
  readPos_ = readEnd_ = 0;
}

bool FileStream::fill() {
  readPos_ = readEnd_ = 0;
  int64_t got = readFully(fd_, buffer_.get(), kBufferSize);
  readEnd_ = static_cast<int>(got);
  fdPos_ += got;
  return got > 0;
}

int FileStream::read(void* buffer, int count) {
  if (count <= 0 || !canRead_) return 0;
  char* out = static_cast<char*>(buffer);
  int buffered = readEnd_ - readPos_;
  if (count <= buffered) {
    std::memcpy(out, buffer_.get() + readPos_, static_cast<size_t>(count));
    readPos_ += count;
    return count;
  }
  // The buffer is shared with output, so pending bytes are written out before it is filled with
  // read-ahead.
  if (writeLen_ && !flush()) return 0;
  std::memcpy(out, buffer_.get() + readPos_, static_cast<size_t>(buffered));
  int done = buffered;
  readPos_ = readEnd_ = 0;
  int rest = count - done;
  // Large remainders go straight into the caller's memory: with 10 bytes buffered and count 40000,
  // the other 39990 are read directly.
  if (rest >= kBufferSize) {
    int64_t got = readFully(fd_, out + done, rest);
    fdPos_ += got;
    return done + static_cast<int>(got);
  }
  // Smaller remainders refill the buffer and take what it got; near the end of the file this
  // returns fewer than count.
  if (!fill()) return done;
  int take = rest < readEnd_ ? rest : readEnd_;
  std::memcpy(out + done, buffer_.get(), static_cast<size_t>(take));
  readPos_ = take;
  return done + take;
}

int FileStream::write(const void* buffer, int count) {
  if (count <= 0 || !canWrite_) return 0;
  // Moves the descriptor back over unread bytes so the write lands where the program stands.
  if (readEnd_) dropReadAhead();
  const char* in = static_cast<const char*>(buffer);
  // For example, with 32000 bytes pending a 1000-byte write does not fit: the buffer is flushed
  // and those 1000 bytes become the new pending output.
  if (writeLen_ + count <= kBufferSize) {
    std::memcpy(buffer_.get() + writeLen_, in, static_cast<size_t>(count));
    writeLen_ += count;
    return count;
  }
  if (!flush()) return 0;
  if (count >= kBufferSize) {
    int64_t done = writeFully(fd_, in, count);
    fdPos_ += done;
    return static_cast<int>(done);
  }
  std::memcpy(buffer_.get(), in, static_cast<size_t>(count));
  writeLen_ = count;
  return count;
}

int FileStream::eof() {
  if (!canRead_) return 1;
  if (readPos_ < readEnd_) return 0;
  if (writeLen_) flush();
  // Deciding eof reads the next block from the file; that is why pending output is flushed first,
  // since the fill overwrites the buffer.
  return fill() ? 0 : 1;
}

int64_t FileStream::seek(int64_t pos) {
  // Both happen before pos is checked, so even a refused seek leaves the stream flushed and
  // without read-ahead.
  flush();
  dropReadAhead();
  if (pos < 0) return -1;
  int64_t r = lseek64(fd_, pos, SEEK_SET);
  if (r < 0) return -1;
  fdPos_ = r;
  return r;
}
