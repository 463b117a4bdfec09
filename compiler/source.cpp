// Source files and diagnostics.
#include "compiler/source.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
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
  // A directory or a device is no source file: reading /dev/zero would never end, a directory read as
  // an empty file.
  struct stat st;
  const bool special =
      stat(found.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
  std::ifstream in(found, std::ios::binary);
  if (special || !in) {
    error = "cannot open " + path;
    return -1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  int index = add(path, text.str());
  canonical_.back() = canonical;
  return index;
}

int Sources::add(const std::string& path, std::string text) {
  files_.push_back({path, std::move(text)});
  canonical_.push_back("\n" + path);  // never equal to a real path
  return static_cast<int>(files_.size()) - 1;
}

std::string Sources::line(const Pos& pos) const {
  if (pos.file < 0 || pos.file >= count()) return "";
  const std::string& text = files_[pos.file].text;
  size_t start = 0;
  for (int line = 1; line < pos.line && start != std::string::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start > text.size()) return "";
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
  std::string path = pos.file >= 0 && pos.file < sources_.count() ? sources_.file(pos.file).path : "?";
  text_ += path + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + kind + ": " +
           message + "\n";
  std::string line = sources_.line(pos);
  text_ += " " + line + "\n ";
  // The caret keeps the tabs of the line so that it stands under the column in a terminal.
  for (int i = 1; i < pos.column && i - 1 < static_cast<int>(line.size()); ++i)
    text_ += line[i - 1] == '\t' ? '\t' : ' ';
  text_ += "^\n";
}

}  // namespace basic
