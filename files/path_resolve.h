// Turning the paths that programs write for another system into real paths.
//
// A backslash separates components like a slash does. When the path does not exist as written, each
// component is looked up in its directory without regard to ASCII case; the first component that
// matches nothing ends the lookup and the rest is kept as written, so a path to a file that is about
// to be made still lands in the right directory. Only names are mapped: nothing is run or opened
// besides directory listings.
#pragma once
#include <string>
#include <string_view>

std::string resolvePath(std::string_view path);

// Both separators.
inline bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// Windows-style wildcard match ('*' any run, '?' any one character), ignoring ASCII case. The pattern
// "*.*" matches every name, with or without a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name);
bool hasWildcard(std::string_view name);

// Name order of directory listings: ASCII case folded first, then plain bytes to break ties.
bool nameLess(std::string_view a, std::string_view b);
