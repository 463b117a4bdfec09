// In-place edits of a string's text.
#include "commands/string/string_edit.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// A buffer that grew beyond this for one huge text is given back instead of being kept.
constexpr size_t kScratchKeep = 1 << 16;

std::string scratch;

}  // namespace

void keepBytes(StringObject* s, size_t offset, size_t length) {
  if (!s || (offset == 0 && length == s->size)) return;
  // The kept range lies inside the current text, so a shorter text never needs new storage; the byte
  // after it becomes the terminating NUL.
  std::memmove(s->data, s->data + offset, length);
  s->size = static_cast<uint32_t>(length);
  s->data[length] = '\0';
}

std::string& scratchText(size_t size) {
  scratch.clear();
  if (size > scratch.max_size() || size >= UINT32_MAX) throw std::bad_alloc();
  // A huge text (its size comes from the program) is first tried without exceptions, so that a request
  // the process cannot satisfy always ends as bad_alloc: some allocators (AddressSanitizer's among them)
  // abort inside a throwing operator new instead of throwing.
  if (size > kScratchKeep) {
    void* probe = ::operator new(size + 1, std::nothrow);
    if (!probe) throw std::bad_alloc();
    ::operator delete(probe);
  }
  scratch.reserve(size);
  return scratch;
}

StringObject* takeScratch(StringObject* s) {
  if (!s) s = newString();
  assignString(s, scratch);
  if (scratch.capacity() > kScratchKeep) std::string().swap(scratch);
  return s;
}
