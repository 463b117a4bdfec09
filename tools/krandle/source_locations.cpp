// Source locations of debug builds.
#include "tools/krandle/source_locations.h"

// The lists run from the symbol's offset to the end of the code, and loadNames stops at its second
// empty string.
bool SourceLocations::load(const ModuleImage& image) {
  for (const ImageEntry& symbol : image.symbols) {
    if (symbol.name != "__DEBUGNAMES") continue;
    loadNames(image.code.data() + symbol.offset, image.code.size() - symbol.offset);
    return true;
  }
  return false;
}

// Each NUL ends a name. The first empty name switches from files to functions and the second ends
// the reading, so "a.bb\0\0Main\0\0" gives files {a.bb} and functions {Main}. A later call appends
// to both lists.
void SourceLocations::loadNames(const uint8_t* bytes, size_t size) {
  std::vector<std::string>* list = &files_;
  std::string name;
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(bytes[i]);
    if (c) {
      name += c;
      continue;
    }
    if (name.empty()) {
      if (list == &functions_) return;
      list = &functions_;
      continue;
    }
    list->push_back(name);
    name.clear();
  }
}

std::string SourceLocations::functionName(int function) const {
  // Function numbers start at 1. Zero, meaning the main program, or any number out of range gives
  // an empty name.
  return function > 0 && function <= static_cast<int>(functions_.size()) ? functions_[function - 1] : "";
}

std::string SourceLocations::describe(const std::string& message) const {
  if (file_ < 0 || file_ >= static_cast<int>(files_.size())) return message;
  std::string text = files_[file_] + ":" + std::to_string(position_ >> 12) + ":" +
                     std::to_string(position_ & 4095) + ": " + message;
  std::string function = functionName(calls_.empty() ? 0 : calls_.back().function);
  if (!function.empty()) text += " (in function " + function + ")";
  return text;
}

SourceLocations::Frame SourceLocations::frame(size_t innermost) const {
  Frame f;
  // Index 0 is the innermost call, and an index past the kept calls returns a Frame with file -1.
  if (innermost >= calls_.size()) return f;
  size_t i = calls_.size() - 1 - innermost;
  // A frame stands where its callee was called from, the innermost where the last statement was.
  int file = i + 1 < calls_.size() ? calls_[i + 1].file : file_;
  int position = i + 1 < calls_.size() ? calls_[i + 1].position : position_;
  f.function = functionName(calls_[i].function);
  if (file >= 0 && file < static_cast<int>(files_.size())) f.file = file;
  f.line = position >> 12;
  f.column = position & 4095;
  return f;
}
