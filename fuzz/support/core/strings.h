// A native stand-in for the run-time's string values, for the stream target only.
//
// core/strings.h lays its pooled nodes out for i386 (24-byte nodes); the stream commands only create,
// append to and release strings, so this header gives them the same functions over plain heap memory.
// It is found before the real header through the stream target's include path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

struct StringObject {
  char* data;
  uint32_t size;
  uint32_t capacity;
};

StringObject* newString();
void releaseString(StringObject* s);
void appendString(StringObject* s, std::string_view text);

inline std::string_view view(const StringObject* s) {
  return s ? std::string_view(s->data, s->size) : std::string_view();
}

class StrArg {
 public:
  explicit StrArg(StringObject* s) : s_(s) {}
  ~StrArg() { releaseString(s_); }
  StrArg(const StrArg&) = delete;
  StrArg& operator=(const StrArg&) = delete;
  std::string_view view() const { return ::view(s_); }

 private:
  StringObject* s_;
};
