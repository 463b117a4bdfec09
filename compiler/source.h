// Source files of one compilation and the diagnostics that point into them.
//
// Every position is (file index, line, column), lines and columns from 1. Diagnostics are printed as
// "file:line:column: error: message", then the source line and a caret under the column. A source
// that is not a program (a binary or generated file opened by mistake) can have an error on every few
// bytes: the first kMaxShown diagnostics are printed, the rest only counted, and a quoted line is cut
// to a window around the column, so the report stays small and takes time in proportion to the source.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace basic {

struct Pos {
  int file = 0;
  int line = 0;
  int column = 0;
};

struct SourceFile {
  std::string path;                // as given or resolved from the including file
  std::string text;                // the bytes, line ends as found
  std::vector<size_t> lineStarts;  // offset of each line's first byte: line n starts at [n - 1]
};

class Sources {
 public:
  // Reads a file; returns its index, or -1 with `error` set. A file read before gives its old index
  // and sets `again`.
  int load(const std::string& path, std::string& error, bool& again);
  // Adds text under a name (tests, generated programs).
  int add(const std::string& path, std::string text);
  // Texts that stand in for files on disk, by canonical path (an editor's unsaved documents): load
  // takes them instead of reading the file, even where no file exists yet.
  void setOverlay(std::map<std::string, std::string> texts) { overlay_ = std::move(texts); }
  const SourceFile& file(int index) const { return files_[index]; }
  int count() const { return static_cast<int>(files_.size()); }
  // The text of one line without its line end.
  std::string line(const Pos& pos) const;

 private:
  std::vector<SourceFile> files_;
  std::vector<std::string> canonical_;
  std::map<std::string, std::string> overlay_;
};

// One reported diagnostic, as a tool that shows them by place (an editor) needs it.
struct Diagnostic {
  Pos pos;
  bool error = true;  // false: a warning
  std::string message;
};

class Diagnostics {
 public:
  explicit Diagnostics(const Sources& sources) : sources_(sources) {}
  void error(const Pos& pos, const std::string& message);
  void warning(const Pos& pos, const std::string& message);
  int errors() const { return errors_; }
  // Everything reported so far, in order, as printed.
  const std::string& text() const { return text_; }
  // The same diagnostics one by one (those that were printed in full).
  const std::vector<Diagnostic>& list() const { return list_; }

 private:
  static constexpr int kMaxShown = 100;       // diagnostics printed in full
  static constexpr int kQuotedColumns = 160;  // longest piece of a source line quoted

  void report(const Pos& pos, const char* kind, const std::string& message);
  const Sources& sources_;
  std::string text_;
  std::vector<Diagnostic> list_;
  int errors_ = 0;
  int shown_ = 0;
};

}  // namespace basic
