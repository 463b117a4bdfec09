// Commands that search a string: Instr, Replace, and String, which repeats one.
#include <cstdint>
#include <new>

#include "commands/string/string_commands.h"
#include "commands/string/string_edit.h"
#include "commands/string/string_errors.h"

StringObject* string(StringObject* text, int32_t repeat) {
  StrArg arg(text);
  std::string_view unit = arg.view();
  if (repeat <= 0 || unit.empty()) return newString();
  // The length is computed in 64 bits so that it cannot wrap; one that no string can hold is out of
  // memory.
  uint64_t total = static_cast<uint64_t>(unit.size()) * static_cast<uint64_t>(repeat);
  if (total > UINT32_MAX) throw std::bad_alloc();
  std::string& out = scratchText(static_cast<size_t>(total));
  for (int32_t i = 0; i < repeat; ++i) out.append(unit);
  return takeScratch(nullptr);
}

int32_t instr(StringObject* text, StringObject* find, int32_t from) {
  if (from < 1) raiseError(kMustBeGreaterThanZero);
  StrArg haystack(text), needle(find);
  // An empty needle is found at the start position itself while that lies at most one past the end.
  size_t at = haystack.view().find(needle.view(), static_cast<size_t>(from) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Replaces every occurrence of `from`, left to right. Replacement text is never searched again, so the
// scan goes over the original text only. An empty `from` would be found at every position without end:
// the string is then returned unchanged.
StringObject* replace(StringObject* text, StringObject* from, StringObject* to) {
  StrArg pattern(from), replacement(to);
  std::string_view source = view(text), what = pattern.view(), with = replacement.view();
  if (what.empty()) return text;
  size_t at = source.find(what);
  if (at == std::string_view::npos) return text;
  if (what.size() == with.size()) {
    // Same length: overwrite in place, no new storage.
    for (; at != std::string_view::npos; at = source.find(what, at + what.size()))
      std::copy(with.begin(), with.end(), text->data + at);
    return text;
  }
  // The final length, counted first in 64 bits: the text is then built without reallocation.
  uint64_t total = source.size();
  for (size_t next = at; next != std::string_view::npos; next = source.find(what, next + what.size()))
    total = total - what.size() + with.size();
  if (total > UINT32_MAX) throw std::bad_alloc();
  std::string& out = scratchText(static_cast<size_t>(total));
  size_t done = 0;
  for (; at != std::string_view::npos; at = source.find(what, done)) {
    out.append(source.substr(done, at - done));
    out.append(with);
    done = at + what.size();
  }
  out.append(source.substr(done));
  return takeScratch(text);
}
