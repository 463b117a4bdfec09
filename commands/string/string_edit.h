// In-place edits of a string's text, for the commands that return their argument changed.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/strings.h"

// Keeps the `length` bytes that start at `offset` (a range inside the current text) and drops the rest,
// without reallocating. A null string (the empty string of compiled code) stays null.
void keepBytes(StringObject* s, size_t offset, size_t length);

// A text buffer reused by the commands that build a longer text, so that they do not allocate a fresh
// buffer on every call. It is handed out empty, with room for `size` bytes; a size that no string can
// hold is out of memory (std::bad_alloc).
std::string& scratchText(size_t size);
// Gives the text built in the scratch buffer to `s` (a new empty string when s is null) and returns s.
StringObject* takeScratch(StringObject* s);
