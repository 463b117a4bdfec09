// Definition, references, hover and the outline of a document.
#include <cctype>

#include "tools/krandle/command_reference.h"
#include "tools/krandle/lsp_features.h"

namespace lsp {

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Index lines and columns count from 1 and cursor ones from 0; the column is a byte column. There
// is nothing to find when the document is not part of the compilation.
const Occurrence* occurrenceAt(const Cursor& c) {
  if (c.file < 0) return nullptr;
  return c.index.occurrenceAt(c.file, c.line + 1, static_cast<int>(c.byte) + 1);
}

// These are the protocol's SymbolKind numbers; globals, locals and parameters fall to the default,
// 13 (Variable).
int symbolKindNumber(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Function:
      return 12;
    case SymbolKind::Const:
      return 14;
    case SymbolKind::Array:
      return 18;
    case SymbolKind::Type:
      return 23;
    case SymbolKind::Field:
      return 8;
    case SymbolKind::Label:
      return 20;
    default:
      return 13;
  }
}

// These words are shown in hover text, with the first letter capitalised there.
const char* kindName(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Function:
      return "function";
    case SymbolKind::Global:
      return "global";
    case SymbolKind::Const:
      return "constant";
    case SymbolKind::Array:
      return "array";
    case SymbolKind::Type:
      return "custom type";
    case SymbolKind::Field:
      return "field";
    case SymbolKind::Label:
      return "label";
    case SymbolKind::Local:
      return "local";
    case SymbolKind::Param:
      return "parameter";
  }
  return "";
}

}  // namespace

// at.column is a 1-based byte column and at.length is a byte count, both converted to characters
// in the negotiated encoding. On an ASCII line, column 5 with length 3 gives characters 4 to 7 on
// line at.line - 1.
json rangeOf(const ProgramIndex& index, const NamePlace& at, Encoding encoding) {
  const std::string line = index.sources().line({at.file, at.line, at.column});
  const size_t start = at.column > 0 ? static_cast<size_t>(at.column - 1) : 0;
  const int from = characterOf(line, start, encoding);
  const int to = characterOf(line, start + static_cast<size_t>(at.length), encoding);
  return {{"start", {{"line", at.line - 1}, {"character", from}}},
          {"end", {{"line", at.line - 1}, {"character", to}}}};
}

json locationOf(const Cursor& cursor, const NamePlace& at) {
  return {{"uri", cursor.uriOf(at.file)}, {"range", rangeOf(cursor.index, at, cursor.encoding)}};
}

// The word is widened both ways from the cursor, so a cursor inside a name or just after it finds
// that name; only name characters are taken, and a word starting with a digit gives "".
std::string wordAt(const Cursor& cursor) {
  std::string_view line = lineOf(cursor.text, cursor.line);
  size_t at = std::min(cursor.byte, line.size());
  size_t start = at, end = at;
  while (start > 0 && isNameChar(line[start - 1])) --start;
  while (end < line.size() && isNameChar(line[end])) ++end;
  if (start == end || std::isdigit(static_cast<unsigned char>(line[start]))) return "";
  std::string word;
  for (size_t i = start; i < end; ++i)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
  return word;
}

json definition(const Cursor& cursor) {
  const Occurrence* o = occurrenceAt(cursor);
  if (!o) return nullptr;
  const Symbol& s = cursor.index.symbols()[o->symbol];
  // A symbol with no source file has no place to jump to.
  if (s.at.file < 0) return nullptr;
  return locationOf(cursor, s.at);
}

json references(const Cursor& cursor, bool includeDeclaration) {
  const Occurrence* o = occurrenceAt(cursor);
  json result = json::array();
  if (!o) return result;
  // mentions() lists every occurrence of the symbol; declaration occurrences are dropped unless
  // they are asked for.
  for (const Occurrence* m : cursor.index.mentions(o->symbol))
    if (includeDeclaration || !m->declaration) result.push_back(locationOf(cursor, m->at));
  return result;
}

json hover(const Cursor& cursor) {
  std::string text;
  if (const Occurrence* o = occurrenceAt(cursor)) {
    const Symbol& s = cursor.index.symbols()[o->symbol];
    std::string where = s.at.file >= 0 ? cursor.index.sources().file(s.at.file).path : "";
    size_t slash = where.find_last_of('/');
    if (slash != std::string::npos) where = where.substr(slash + 1);
    text = "```\n" + s.detail + "\n```\n\n" +
           std::string(1, static_cast<char>(std::toupper(kindName(s.kind)[0]))) + (kindName(s.kind) + 1) +
           (where.empty() ? "" : ", declared in " + where + " line " + std::to_string(s.at.line));
    if (s.kind == SymbolKind::Type) {
      text += "\n\n";
      for (int f : cursor.index.fieldsOf(o->symbol)) text += "- `" + cursor.index.symbols()[f].detail + "`\n";
    }
  } else if (const basic::Command* command = findCommand(wordAt(cursor))) {
    text = commandMarkdown(*command);
  } else {
    return nullptr;
  }
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

json documentSymbols(const ProgramIndex& index, int file, Encoding encoding) {
  json result = json::array();
  const auto& symbols = index.symbols();
  for (size_t i = 0; i < symbols.size(); ++i) {
    const Symbol& s = symbols[i];
    // The outline holds only top-level names; fields are nested under their type below, and locals
    // and parameters are left out.
    if (s.at.file != file || s.kind == SymbolKind::Local || s.kind == SymbolKind::Param ||
        s.kind == SymbolKind::Field)
      continue;
    // Range and selection range are the same span, the name alone.
    json range = rangeOf(index, s.at, encoding);
    json entry = {{"name", s.spelling},
                  {"detail", s.detail},
                  {"kind", symbolKindNumber(s.kind)},
                  {"range", range},
                  {"selectionRange", range}};
    if (s.kind == SymbolKind::Type) {
      json children = json::array();
      for (int f : index.fieldsOf(static_cast<int>(i))) {
        json fieldRange = rangeOf(index, symbols[f].at, encoding);
        children.push_back({{"name", symbols[f].spelling},
                            {"detail", symbols[f].detail},
                            {"kind", symbolKindNumber(SymbolKind::Field)},
                            {"range", fieldRange},
                            {"selectionRange", fieldRange}});
      }
      entry["children"] = children;
    }
    result.push_back(entry);
  }
  return result;
}

}  // namespace lsp
