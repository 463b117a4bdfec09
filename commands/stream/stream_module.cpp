// The stream module: typed reads and writes on any stream, in little-endian byte order with no tags.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/strings.h"
#include "runtime/kr_error.h"
#include "runtime/modules.h"
#include "runtime/stream.h"

namespace {

constexpr int kMaxCopyBuffer = 1048576;

// Reads `width` bytes into the low end of a zeroed value: bytes the stream does not deliver stay 0.
template <typename T>
T readValue(int32_t stream, int width) {
  Stream* s = streamArg(stream);
  uint32_t bits = 0;
  s->read(&bits, width);
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void writeValue(int32_t stream, uint32_t bits, int width) { streamArg(stream)->write(&bits, width); }

int32_t eof(int32_t stream) { return streamArg(stream)->eof(); }
int32_t readAvail(int32_t stream) { return streamArg(stream)->avail(); }
int32_t readByte(int32_t stream) { return readValue<int32_t>(stream, 1); }
int32_t readShort(int32_t stream) { return readValue<int32_t>(stream, 2); }
int32_t readInt(int32_t stream) { return readValue<int32_t>(stream, 4); }
float readFloat(int32_t stream) { return readValue<float>(stream, 4); }

// Brackets one ReadLine or ReadString, so that a network stream's time-out covers the whole call.
class TextRead {
 public:
  explicit TextRead(Stream* s) : s_(s) { s_->beginText(); }
  ~TextRead() { s_->endText(); }
  TextRead(const TextRead&) = delete;
  TextRead& operator=(const TextRead&) = delete;

 private:
  Stream* s_;
};

// A length-prefixed string. The body is read in chunks into the growing result, so a hostile prefix
// (beyond the data, beyond memory) costs only what actually arrives. A negative length or a prefix cut
// short gives the empty string; a body cut short gives the bytes that did arrive. A length beyond the
// stream's text limit gives the empty string and fails the stream.
StringObject* readString(int32_t stream) {
  Stream* s = streamArg(stream);
  TextRead call(s);
  StringObject* result = newString();
  int32_t length = 0;
  if (s->read(&length, 4) != 4 || length <= 0) return result;
  if (s->textLimit() > 0 && length > s->textLimit()) {
    s->refuseText();
    return result;
  }
  char chunk[4096];
  int32_t remaining = length;
  while (remaining > 0) {
    int want = std::min<int32_t>(remaining, sizeof chunk);
    int got = s->read(chunk, want);
    if (got > 0) appendString(result, std::string_view(chunk, static_cast<size_t>(got)));
    if (got < want) break;
    remaining -= got;
  }
  return result;
}

// The bytes up to the next LF (consumed, not kept); every CR is dropped. From a stream with a text
// limit one call takes at most that many bytes: of a longer line it gives the first ones, and the next
// ReadLine goes on from there.
StringObject* readLine(int32_t stream) {
  Stream* s = streamArg(stream);
  TextRead call(s);
  StringObject* result = newString();
  const int64_t limit = s->textLimit() > 0 ? s->textLimit() : INT64_MAX;
  char chunk[256];
  size_t used = 0;
  char c;
  for (int64_t taken = 0; taken < limit && s->read(&c, 1) == 1 && c != '\n'; ++taken) {
    if (c == '\r') continue;
    chunk[used++] = c;
    if (used == sizeof chunk) {
      appendString(result, std::string_view(chunk, used));
      used = 0;
    }
  }
  if (used) appendString(result, std::string_view(chunk, used));
  return result;
}

void writeByte(int32_t stream, int32_t value) { writeValue(stream, static_cast<uint32_t>(value), 1); }
void writeShort(int32_t stream, int32_t value) { writeValue(stream, static_cast<uint32_t>(value), 2); }
void writeInt(int32_t stream, int32_t value) { writeValue(stream, static_cast<uint32_t>(value), 4); }
void writeFloat(int32_t stream, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  writeValue(stream, bits, 4);
}

void writeString(int32_t stream, StringObject* text) {
  StrArg arg(text);
  Stream* s = streamArg(stream);
  std::string_view v = arg.view();
  int32_t length = static_cast<int32_t>(v.size());
  s->write(&length, 4);
  if (length) s->write(v.data(), length);
}

void writeLine(int32_t stream, StringObject* text) {
  StrArg arg(text);
  Stream* s = streamArg(stream);
  std::string_view v = arg.view();
  if (!v.empty()) s->write(v.data(), static_cast<int>(v.size()));
  s->write("\r\n", 2);
}

// Copies until either stream reports its end or a read comes back short of a full buffer. Outside
// debug mode a size out of range is brought into 1 ... 1 MiB, so the loop always makes progress.
void copyStream(int32_t source, int32_t dest, int32_t bufferSize) {
  Stream* src = streamArg(source);
  Stream* dst = streamArg(dest);
  if (bufferSize < 1 || bufferSize > kMaxCopyBuffer) {
    if (debugMode) raiseError("Illegal buffer size");
    bufferSize = std::clamp(bufferSize, 1, kMaxCopyBuffer);
  }
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(bufferSize)]);
  while (!src->eof() && !dst->eof()) {
    int n = src->read(buffer.get(), bufferSize);
    if (n > 0) dst->write(buffer.get(), n);
    if (n < bufferSize) break;
  }
}

}  // namespace

void stream_register(RegisterFn fn) {
  KR_REG(fn, "%Eof%stream", eof);
  KR_REG(fn, "%ReadAvail%stream", readAvail);
  KR_REG(fn, "%ReadByte%stream", readByte);
  KR_REG(fn, "%ReadShort%stream", readShort);
  KR_REG(fn, "%ReadInt%stream", readInt);
  KR_REG(fn, "#ReadFloat%stream", readFloat);
  KR_REG(fn, "$ReadString%stream", readString);
  KR_REG(fn, "$ReadLine%stream", readLine);
  KR_REG(fn, "WriteByte%stream%byte", writeByte);
  KR_REG(fn, "WriteShort%stream%short", writeShort);
  KR_REG(fn, "WriteInt%stream%int", writeInt);
  KR_REG(fn, "WriteFloat%stream#float", writeFloat);
  KR_REG(fn, "WriteString%stream$string", writeString);
  KR_REG(fn, "WriteLine%stream$string", writeLine);
  KR_REG(fn, "CopyStream%src_stream%dest_stream%buffer_size=16384", copyStream);
}

bool stream_create() { return true; }

void stream_destroy() {}
