// Where a program compiled with --debug stands: the words of its debug hooks are indices into the
// name lists that the compiler puts into the module (symbol __DEBUGNAMES: file names, an empty
// string, function names, an empty string). The lists are read from the image's bytes, never through
// the words themselves, so a module that passes other words to the hooks cannot mislead the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/module_image.h"

class SourceLocations {
 public:
  // One function being run: its name (empty for the main program), its file (-1: unknown) and the line
  // and column of the statement it is at.
  struct Frame {
    std::string function;
    int file = -1, line = 0, column = 0;
  };

  // Reads the lists from an image; returns false (and knows nothing) when it has none.
  bool load(const ModuleImage& image);
  // Reads the lists from their bytes (those of __DEBUGNAMES, up to the end of what may be read).
  void loadNames(const uint8_t* bytes, size_t size);
  void statement(int file, int position) { file_ = file, position_ = position; }
  void enter(int function) {
    calls_.size() < (1u << 20) ? calls_.push_back({function, file_, position_}) : void(++overflow_);
  }
  void leave() {
    if (overflow_) {
      --overflow_;
    } else if (!calls_.empty()) {
      file_ = calls_.back().file, position_ = calls_.back().position;
      calls_.pop_back();
    }
  }
  // "file:line:column: message (in function Name)", or the message alone when nothing is known.
  std::string describe(const std::string& message) const;

  // Functions entered and not left (the main program counts as one).
  size_t depth() const { return calls_.size() + overflow_; }
  // The functions whose frames are kept (the innermost first): at most depth() of them.
  size_t frames() const { return calls_.size(); }
  Frame frame(size_t innermost) const;
  const std::vector<std::string>& files() const { return files_; }

 private:
  struct Call {
    int function;
    int file, position;  // where the caller stood
  };
  std::string functionName(int function) const;
  std::vector<std::string> files_, functions_;
  std::vector<Call> calls_;
  size_t overflow_ = 0;
  int file_ = -1, position_ = 0;
};
