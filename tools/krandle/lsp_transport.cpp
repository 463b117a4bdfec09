// Framing of the editor protocol.
#include "tools/krandle/lsp_transport.h"

#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lsp {

// Erases the consumed prefix and resets at_ to 0, so any offset into buffer_ taken before a call
// is stale afterwards; read() therefore searches for the line end again after each fill. Returns
// true as soon as one read adds bytes, and false at end of input or on a read error, retrying only
// when a signal interrupted the read.
bool Transport::fill() {
  // What was read already goes, so that the buffer holds at most one message and a chunk.
  buffer_.erase(0, at_);
  at_ = 0;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(in_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// Bytes already buffered count first; otherwise a zero timeout makes the poll a check that never
// blocks.
bool Transport::pending() {
  if (at_ < buffer_.size()) return true;
  pollfd p{in_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

Transport::Read Transport::read(std::string& body, std::string& error) {
  // Headers: lines ending in CR LF (a bare LF is accepted) up to an empty line.
  long long length = -1;
  size_t headerBytes = 0;
  for (;;) {
    size_t nl;
    while ((nl = buffer_.find('\n', at_)) == std::string::npos) {
      if (buffer_.size() - at_ > 8192) {
        error = "a header line is too long";
        return Read::Broken;
      }
      if (!fill()) {
        // End only when no byte of a new header has been taken and nothing is left buffered; input
        // that stops part-way through a header is Broken.
        if (at_ == buffer_.size() && length < 0 && headerBytes == 0) return Read::End;
        error = "the input ended inside a message header";
        return Read::Broken;
      }
    }
    std::string line = buffer_.substr(at_, nl - at_);
    headerBytes += nl + 1 - at_;
    at_ = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // A headerBytes of 1 or 2 means the empty line was the first line of this block, a lone LF
      // or CR LF, so counting starts again.
      if (headerBytes <= 2) {  // a stray blank line between messages
        headerBytes = 0;
        continue;
      }
      break;
    }
    const char name[] = "content-length:";
    if (line.size() > sizeof name - 1 && strncasecmp(line.c_str(), name, sizeof name - 1) == 0) {
      const char* digits = line.c_str() + sizeof name - 1;
      while (*digits == ' ' || *digits == '\t') ++digits;
      char* end = nullptr;
      errno = 0;
      length = std::strtoll(digits, &end, 10);
      // Trailing characters such as "12 " or "12x", an overflow that sets errno, and a negative
      // value are all refused; a later Content-Length header replaces an earlier one.
      if (end == digits || *end || errno || length < 0) {
        error = "a malformed Content-Length header";
        return Read::Broken;
      }
      if (static_cast<unsigned long long>(length) > kMaxMessage) {
        error = "a message of " + std::to_string(length) + " bytes (the limit is " +
                std::to_string(kMaxMessage) + ")";
        return Read::Broken;
      }
    }
    if (headerBytes > 65536) {
      error = "the message header is too long";
      return Read::Broken;
    }
  }
  if (length < 0) {
    error = "a message without a Content-Length header";
    return Read::Broken;
  }
  // Loops until the whole body is buffered; fill drops only the consumed prefix and sets at_ to 0,
  // so the body still starts at at_.
  while (buffer_.size() - at_ < static_cast<size_t>(length))
    if (!fill()) {
      error = "the input ended inside a message";
      return Read::Broken;
    }
  body = buffer_.substr(at_, static_cast<size_t>(length));
  at_ += static_cast<size_t>(length);
  return Read::Message;
}

// A short write is resumed from the byte where it stopped.
void Transport::write(const std::string& body) {
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  size_t done = 0;
  while (done < message.size()) {
    ssize_t n = ::write(out_, message.data() + done, message.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the editor has gone; reading will end too
    done += static_cast<size_t>(n);
  }
}

}  // namespace lsp
