// Positions and names as the editor protocol writes them: lines from 0 and characters counted in
// UTF-16 code units (or bytes, where the client agrees to UTF-8), file URIs for paths.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace lsp {

// How characters of a line are counted in positions.
enum class Encoding { Utf16, Utf8 };

// The byte offset in `text` of (line, character); a place past the end of a line or of the text is
// taken as that end.
size_t offsetOf(std::string_view text, int line, int character, Encoding encoding);
// The character of the byte at `byte` (from 0) of one line's text.
int characterOf(std::string_view lineText, size_t byte, Encoding encoding);
// The byte column (from 0) of `character` in one line's text.
size_t byteOf(std::string_view lineText, int character, Encoding encoding);
// The text of line `line` (from 0) without its line end.
std::string_view lineOf(std::string_view text, int line);

// "file:///a%20b/c.bb" to "/a b/c.bb"; any other URI is kept whole, as a name without a file.
std::string uriToPath(const std::string& uri);
std::string pathToUri(const std::string& path);

}  // namespace lsp
