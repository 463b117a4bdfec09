// The language's string values: pooled StringObject nodes with length-counted texts.
//
// Ownership: a StringObject passed as a `$` argument belongs to the callee, which releases it (or keeps
// it) before returning normally; a `$` result is a new StringObject owned by the caller. Compiled code
// holds null for the empty string, but commands always receive real objects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// One pool node (24 bytes in the i386 build). `data` always points at `size` bytes followed by a NUL, so
// commands may use it as a C string where embedded NULs do not matter.
struct StringObject {
  char* data;
  uint32_t size;
  uint32_t capacity;   // bytes of storage behind data (at least 16 while the string is live)
  uintptr_t reserved;  // the pool's: the node's own 16-byte text slot; commands leave it alone
  StringObject* next;  // live list or free list
  StringObject* prev;
};
static_assert(sizeof(void*) != 4 || sizeof(StringObject) == 24, "i386 string nodes are 24 bytes");

StringObject* newString();
StringObject* newString(const char* text);  // NUL-terminated
StringObject* newString(const char* data, size_t size);
StringObject* newString(std::string_view text);
void releaseString(StringObject* s);  // null does nothing

// Replaces the text of s (keeps the node), used by commands that return their argument.
void assignString(StringObject* s, std::string_view text);
void appendString(StringObject* s, std::string_view text);

inline std::string_view view(const StringObject* s) {
  return s ? std::string_view(s->data, s->size) : std::string_view();
}
inline const char* cstr(const StringObject* s) { return s ? s->data : ""; }

// Owns a `$` argument for the length of a command and releases it on every way out.
class StrArg {
 public:
  explicit StrArg(StringObject* s) : s_(s) {}
  ~StrArg() { releaseString(s_); }
  StrArg(const StrArg&) = delete;
  StrArg& operator=(const StrArg&) = delete;
  std::string_view view() const { return ::view(s_); }
  const char* c_str() const { return ::cstr(s_); }
  StringObject* get() const { return s_; }
  // Hands the object on (for commands that return their argument); it is then not released here.
  StringObject* release() {
    StringObject* s = s_;
    s_ = nullptr;
    return s;
  }

 private:
  StringObject* s_;
};

// Number-to-text conversions shared by every Part that shows numbers.
StringObject* stringFromInt(int32_t value);
StringObject* stringFromFloat(float value);
// Appends the text of the float to `out` (at most 32 bytes) and returns its length.
size_t formatFloat(float value, char* out);
size_t formatInt(int32_t value, char* out);
int32_t parseInt(std::string_view text);
float parseFloat(std::string_view text);
