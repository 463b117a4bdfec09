// Case-insensitive resolution of program paths, and the wildcard rules of directory searches.
#include "files/path_resolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

// Folds ASCII letters only; every other byte, including UTF-8 sequences, compares as it is.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// lstat makes a dangling symbolic link count as existing.
bool exists(const std::string& path) {
  struct stat64 st;
  return lstat64(path.c_str(), &st) == 0;
}

// join("", "a") gives "a", join("/", "a") gives "/a", join("x", "a") gives "x/a".
std::string join(const std::string& dir, std::string_view name) {
  std::string r = dir;
  if (!r.empty() && r.back() != '/') r += '/';
  r += name;
  return r;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// The entry of `dir` whose name equals `name` without regard to case; of several, the first in
// name order, so the choice does not depend on the order of the listing.
bool findIgnoringCase(const std::string& dir, std::string_view name, std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent64* e = readdir64(d)) {
    std::string_view entry(e->d_name);
    if (!equalsIgnoringCase(entry, name)) continue;
    // Of "README" and "Readme", both matching "readme", "README" wins because 'E' sorts before
    // 'e'.
    if (!any || entry < std::string_view(found)) found.assign(entry);
    any = true;
  }
  closedir(d);
  return any;
}

}  // namespace

std::string resolvePath(std::string_view path) {
  std::string written(path);
  std::replace(written.begin(), written.end(), '\\', '/');
  // A path that exists as written is returned without any directory scan.
  if (written.empty() || exists(written)) return written;

  std::string result = written[0] == '/' ? "/" : "";
  bool matching = true;
  size_t start = 0;
  // The <= lets the text after the last slash be handled; empty components from "//" or a trailing
  // slash are skipped.
  while (start <= written.size()) {
    size_t end = written.find('/', start);
    if (end == std::string::npos) end = written.size();
    std::string_view component(written.data() + start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string candidate = join(result, component);
    // Once a component has no match in any case, the rest is appended as written: "Data/NEW/f.txt"
    // with only "data" on disk gives "data/NEW/f.txt".
    if (matching && component != "." && component != ".." && !exists(candidate)) {
      std::string found;
      if (findIgnoringCase(result, component, found))
        candidate = join(result, found);
      else
        matching = false;
    }
    result = std::move(candidate);
  }
  // A trailing slash in the written path is kept in the result.
  if (written.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" matches every name, even one without a dot.
  if (pattern == "*.*") return true;
  // Greedy matching with one backtrack point for the last '*': linear in practice, never recursive.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool nameLess(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = fold(a[i]), y = fold(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  // A shorter name sorts before a longer one that it begins; names equal without regard to case
  // fall back to byte order, so "ABC" sorts before "abc" and the order is total.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}
