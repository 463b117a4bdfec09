// Source files and diagnostics.
#include "compiler/source.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/path_resolve.h"

namespace basic {

namespace {

// A path that names the same file whichever way it was reached, for "read once".
std::string canonicalPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string result(real);
  std::free(real);
  return result;
}

}  // namespace

int Sources::load(const std::string& path, std::string& error, bool& again) {
  again = false;
  // Found as the run-time finds files: where the path does not exist as written, each component is
  // matched without regard to case.
  std::string found = resolvePath(path);
  std::string canonical = canonicalPath(found);
  for (size_t i = 0; i < canonical_.size(); ++i)
    if (canonical_[i] == canonical) {
      again = true;
      return static_cast<int>(i);
    }
  if (auto it = overlay_.find(canonical); it != overlay_.end()) {
    int index = add(path, it->second);
    canonical_.back() = canonical;
    return index;
  }
  // A directory or a device is no source file: reading /dev/zero would never end, a directory read as
  // an empty file.
  struct stat st;
  const bool special =
      stat(found.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
  std::ifstream in(found, std::ios::binary);
  if (special || !in) {
    const int cause = errno;
    error = "cannot open " + path + ": " + (special ? "not a file" : std::strerror(cause));
    return -1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  int index = add(path, text.str());
  canonical_.back() = canonical;
  return index;
}

int Sources::add(const std::string& path, std::string text) {
  std::vector<size_t> starts{0};
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    starts.push_back(at + 1);
  files_.push_back({path, std::move(text), std::move(starts)});
  canonical_.push_back("\n" + path);  // never equal to a real path
  return static_cast<int>(files_.size()) - 1;
}

std::string Sources::line(const Pos& pos) const {
  if (pos.file < 0 || pos.file >= count()) return "";
  const SourceFile& file = files_[pos.file];
  if (pos.line < 1 || static_cast<size_t>(pos.line) > file.lineStarts.size()) return "";
  const std::string& text = file.text;
  const size_t start = file.lineStarts[pos.line - 1];
  size_t end = text.find('\n', start);
  std::string result = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!result.empty() && result.back() == '\r') result.pop_back();
  return result;
}

void Diagnostics::error(const Pos& pos, const std::string& message) {
  ++errors_;
  report(pos, "error", message);
}

void Diagnostics::warning(const Pos& pos, const std::string& message) { report(pos, "warning", message); }

void Diagnostics::report(const Pos& pos, const char* kind, const std::string& message) {
  if (shown_ > kMaxShown) return;
  if (shown_++ == kMaxShown) {
    text_ += "too many errors and warnings: the rest are not shown\n";
    return;
  }
  list_.push_back({pos, std::strcmp(kind, "error") == 0, message});
  std::string path = pos.file >= 0 && pos.file < sources_.count() ? sources_.file(pos.file).path : "?";
  text_ += path + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + kind + ": " +
           message + "\n";
  // A long line is quoted from a little before the column, with "..." where it was cut.
  const std::string line = sources_.line(pos);
  const size_t column = pos.column > 0 ? static_cast<size_t>(pos.column) - 1 : 0;
  size_t from = 0;
  if (line.size() > kQuotedColumns && column > kQuotedColumns / 2)
    from = std::min(column - kQuotedColumns / 2, line.size() - kQuotedColumns);
  const std::string quoted = line.substr(from, kQuotedColumns);
  const std::string lead = from > 0 ? "..." : "";
  text_ += " " + lead + quoted + (from + quoted.size() < line.size() ? "..." : "") + "\n " +
           std::string(lead.size(), ' ');
  // The caret keeps the tabs of the line so that it stands under the column in a terminal.
  for (size_t i = from; i < column && i < from + quoted.size(); ++i) text_ += line[i] == '\t' ? '\t' : ' ';
  text_ += "^\n";
}

}  // namespace basic
