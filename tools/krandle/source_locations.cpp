// Source locations of debug builds.
#include "tools/krandle/source_locations.h"

bool SourceLocations::load(const ModuleImage& image) {
  for (const ImageEntry& symbol : image.symbols) {
    if (symbol.name != "__DEBUGNAMES") continue;
    loadNames(image.code.data() + symbol.offset, image.code.size() - symbol.offset);
    return true;
  }
  return false;
}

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

std::string SourceLocations::describe(const std::string& message) const {
  if (file_ < 0 || file_ >= static_cast<int>(files_.size())) return message;
  std::string text = files_[file_] + ":" + std::to_string(position_ >> 12) + ":" +
                     std::to_string(position_ & 4095) + ": " + message;
  int function = calls_.empty() ? 0 : calls_.back();
  if (function > 0 && function <= static_cast<int>(functions_.size()))
    text += " (in function " + functions_[function - 1] + ")";
  return text;
}
