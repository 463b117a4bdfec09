// ReadString and ReadLine (and the other typed reads) on a file stream whose bytes are arbitrary: a
// length prefix of any value, lines of any length, CR and LF anywhere, a file that ends mid-value.
//
// The first byte is a program: each of its bits in turn picks ReadString or ReadLine, and after eight
// reads the rest of the file is read line by line; the rest is the file. The commands are called
// through the addresses they register, as compiled code calls them.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/strings.h"
#include "files/file_stream.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "support/fuzz_file.h"

// The run-time pieces the stream commands use, reduced to what one stream needs.
bool debugMode = false;
namespace {
Stream* gStream = nullptr;
std::map<std::string, uintptr_t> gCommands;
}  // namespace
Stream::Stream() {}
Stream::~Stream() {}
Stream* streamArg(int32_t) { return gStream; }
void raiseError(const char* message) { throw krEx{message}; }
void leaveCompiledCode(ThunkExit, const char*) { std::abort(); }

StringObject* newString() {
  auto* s = static_cast<StringObject*>(std::malloc(sizeof(StringObject)));
  s->data = static_cast<char*>(std::malloc(1));
  s->data[0] = 0;
  s->size = s->capacity = 0;
  return s;
}
void appendString(StringObject* s, std::string_view text) {
  if (s->size + text.size() > s->capacity) {
    s->capacity = static_cast<uint32_t>((s->size + text.size()) * 2);
    s->data = static_cast<char*>(std::realloc(s->data, s->capacity + 1));
  }
  std::memcpy(s->data + s->size, text.data(), text.size());
  s->size += static_cast<uint32_t>(text.size());
  s->data[s->size] = 0;
}
void releaseString(StringObject* s) {
  if (!s) return;
  std::free(s->data);
  std::free(s);
}

namespace {

void collect(const char* declaration, uintptr_t address) { gCommands[declaration] = address; }

template <typename R>
R call(const char* declaration) {
  auto it = gCommands.find(declaration);
  if (it == gCommands.end()) std::abort();
  return reinterpret_cast<R (*)(int32_t)>(it->second)(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  stream_register(collect);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  if (size < 1) return 0;
  const std::string& path = file.write(".dat", data + 1, size - 1);
  FileStream* stream = FileStream::open(path, FileStream::Mode::Read);
  if (!stream) std::abort();
  gStream = stream;
  size_t delivered = 0;
  for (int i = 0; i < 8 + 64 && !call<int32_t>("%Eof%stream"); ++i) {
    const bool line = i >= 8 || (data[0] >> i & 1);
    const int64_t before = stream->position();
    StringObject* s = call<StringObject*>(line ? "$ReadLine%stream" : "$ReadString%stream");
    const std::string_view text = view(s);
    // A read never gives more than the bytes it consumed, nor moves backwards; a line holds no line
    // ends; the text is NUL-terminated.
    if (stream->position() < before || text.size() > size_t(stream->position() - before) ||
        s->data[s->size] != 0 || (line && text.find_first_of("\r\n") != std::string_view::npos))
      std::abort();
    delivered += text.size();
    releaseString(s);
  }
  if (delivered > size) std::abort();
  call<int32_t>("%ReadInt%stream");
  delete stream;
  gStream = nullptr;
  return 0;
}
