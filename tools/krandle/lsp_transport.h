// The editor protocol's framing on a pair of file descriptors: each message is a header block
// ("Content-Length: N", other headers ignored, a blank line) and N bytes of JSON.
#pragma once
#include <cstddef>
#include <string>

namespace lsp {

class Transport {
 public:
  // A message longer than this is refused: the stream cannot be trusted after it.
  static constexpr size_t kMaxMessage = 64u << 20;

  Transport(int in, int out) : in_(in), out_(out) {}
  enum class Read { Message, End, Broken };
  // The next message's body. Broken (with `error` set) when the framing is malformed or a length is
  // over the limit; End when the input has closed between messages.
  Read read(std::string& body, std::string& error);
  // True when more input is waiting (in the buffer or on the descriptor), so that work that only
  // matters once the editor is idle can wait.
  bool pending();
  void write(const std::string& body);

 private:
  bool fill();
  int in_, out_;
  std::string buffer_;
  size_t at_ = 0;
};

}  // namespace lsp
