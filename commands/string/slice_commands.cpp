// Commands that cut, pad, trim or change the case of one string, in place: Left, Right, Mid, LSet,
// RSet, Trim, Upper and Lower return the very object they were given, with its text changed.
#include <algorithm>

#include "commands/string/string_commands.h"
#include "commands/string/string_edit.h"
#include "commands/string/string_errors.h"

namespace {

size_t sizeOf(const StringObject* s) { return s ? s->size : 0; }

// Graphic bytes are kept by Trim: the C locale's graphic characters 33-126, and every byte above 127,
// so that letters of a code page or of UTF-8 text at either end of a string are never cut off.
bool keptByTrim(unsigned char c) { return c > 32 && c != 127; }

template <char First, char Last, int Shift>
StringObject* shiftCase(StringObject* s) {
  for (uint32_t i = 0, n = sizeOf(s); i < n; ++i) {
    char c = s->data[i];
    if (c >= First && c <= Last) s->data[i] = static_cast<char>(c + Shift);
  }
  return s;
}

}  // namespace

StringObject* left(StringObject* s, int32_t count) {
  if (count < 0) raiseError(kMustBePositive);
  keepBytes(s, 0, std::min<size_t>(count, sizeOf(s)));
  return s;
}

StringObject* right(StringObject* s, int32_t count) {
  if (count < 0) raiseError(kMustBePositive);
  size_t length = std::min<size_t>(count, sizeOf(s));
  keepBytes(s, sizeOf(s) - length, length);
  return s;
}

StringObject* mid(StringObject* s, int32_t start, int32_t count) {
  if (start < 1) raiseError(kMustBeGreaterThanZero);
  size_t offset = std::min<size_t>(static_cast<size_t>(start) - 1, sizeOf(s));
  size_t rest = sizeOf(s) - offset;
  keepBytes(s, offset, count < 0 ? rest : std::min<size_t>(count, rest));
  return s;
}

StringObject* upper(StringObject* s) { return shiftCase<'a', 'z', 'A' - 'a'>(s); }

StringObject* lower(StringObject* s) { return shiftCase<'A', 'Z', 'a' - 'A'>(s); }

StringObject* trim(StringObject* s) {
  std::string_view text = view(s);
  size_t first = 0, end = text.size();
  while (first < end && !keptByTrim(text[first])) ++first;
  while (end > first && !keptByTrim(text[end - 1])) --end;
  keepBytes(s, first, end - first);
  return s;
}

StringObject* lSet(StringObject* s, int32_t size) {
  if (size < 0) raiseError(kMustBePositive);
  size_t field = static_cast<size_t>(size);
  if (field <= sizeOf(s)) {
    keepBytes(s, 0, field);
    return s;
  }
  std::string& text = scratchText(field);
  text.assign(view(s));
  text.resize(field, ' ');
  return takeScratch(s);
}

StringObject* rSet(StringObject* s, int32_t size) {
  if (size < 0) raiseError(kMustBePositive);
  size_t field = static_cast<size_t>(size);
  if (field <= sizeOf(s)) {
    keepBytes(s, sizeOf(s) - field, field);
    return s;
  }
  std::string& text = scratchText(field);
  text.assign(field - sizeOf(s), ' ');
  text.append(view(s));
  return takeScratch(s);
}
