// The editor's questions about a place in a document, answered from the program index: where a
// name is declared and used, what it is, what may be written there, and which parameter of which
// call the cursor stands in.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/krandle/lsp_text.h"
#include "tools/krandle/program_index.h"

namespace lsp {

using json = nlohmann::json;

// A place in an open document and the compilation it belongs to.
struct Cursor {
  const ProgramIndex& index;
  int file = -1;          // the document's file in the index, -1 when the compilation lacks it
  std::string_view text;  // the document's current text
  int line = 0;           // from 0
  size_t byte = 0;        // byte column in the line, from 0
  Encoding encoding = Encoding::Utf16;
  std::function<std::string(int file)> uriOf;  // the URI of a source file of the index
};

// An LSP range for a name of the index.
json rangeOf(const ProgramIndex& index, const NamePlace& at, Encoding encoding);
json locationOf(const Cursor& cursor, const NamePlace& at);
// The word (a name, with its suffix) under or just before the cursor, lower case; "" if none.
std::string wordAt(const Cursor& cursor);

json definition(const Cursor& cursor);
json references(const Cursor& cursor, bool includeDeclaration);
json hover(const Cursor& cursor);
json documentSymbols(const ProgramIndex& index, int file, Encoding encoding);
json completion(const Cursor& cursor);
// A completion item with its full documentation (a command's whole reference entry).
json resolveCompletion(const json& item);
json signatureHelp(const Cursor& cursor);

}  // namespace lsp
