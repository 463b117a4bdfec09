// Positions and URIs. Sources are Windows-1252 or UTF-8 text; a byte that does not start a valid UTF-8
// sequence counts as one character, so that a position always lands on a byte.
#include "tools/krandle/lsp_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <utility>

namespace lsp {

namespace {

// Bytes of the UTF-8 sequence at `i` and the UTF-16 units it takes; an invalid sequence is one byte,
// one unit.
void sequenceAt(std::string_view s, size_t i, size_t& bytes, int& units) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) n = 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
      n = 1;
      break;
    }
  bytes = n;
  units = n == 4 ? 2 : 1;
}

// Steps through the characters of a line until `byteLimit` bytes or `unitLimit` UTF-16 units are
// passed; returns the bytes and units passed.
std::pair<size_t, int> walk(std::string_view line, size_t byteLimit, int unitLimit) {
  size_t i = 0;
  int units = 0;
  while (i < line.size() && i < byteLimit && units < unitLimit) {
    size_t bytes;
    int u;
    sequenceAt(line, i, bytes, u);
    i += bytes;
    units += u;
  }
  return {i, units};
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view lineOf(std::string_view text, int line) {
  size_t start = 0;
  for (int l = 0; l < line; ++l) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  size_t end = text.find('\n', start);
  std::string_view result =
      text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
  return result;
}

size_t byteOf(std::string_view lineText, int character, Encoding encoding) {
  if (character <= 0) return 0;
  if (encoding == Encoding::Utf8) return std::min(lineText.size(), static_cast<size_t>(character));
  return walk(lineText, lineText.size(), character).first;
}

int characterOf(std::string_view lineText, size_t byte, Encoding encoding) {
  if (encoding == Encoding::Utf8) return static_cast<int>(std::min(byte, lineText.size()));
  return walk(lineText, byte, INT_MAX).second;
}

size_t offsetOf(std::string_view text, int line, int character, Encoding encoding) {
  size_t start = 0;
  for (int l = 0; l < line; ++l) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return text.size();
    start = nl + 1;
  }
  return start + byteOf(lineOf(text.substr(start), 0), character, encoding);
}

std::string uriToPath(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return uri;
  std::string path;
  size_t i = scheme.size();
  // "file://host/path": only the local host is a file here.
  size_t slash = uri.find('/', i);
  if (slash == std::string::npos) return uri;
  for (i = slash; i < uri.size(); ++i) {
    int hi, lo;
    if (uri[i] == '%' && i + 2 < uri.size() && (hi = hexValue(uri[i + 1])) >= 0 &&
        (lo = hexValue(uri[i + 2])) >= 0) {
      path += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

std::string pathToUri(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
      uri += ch;
    else
      uri += {'%', hex[c >> 4], hex[c & 15]};
  }
  return uri;
}

}  // namespace lsp
