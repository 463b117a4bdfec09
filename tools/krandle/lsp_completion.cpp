// Completion and signature help: what the text before the cursor on its line says about what may
// come next.
#include <cctype>
#include <set>

#include "compiler/parser.h"
#include "tools/krandle/command_reference.h"
#include "tools/krandle/lsp_features.h"

namespace lsp {

namespace {

// Completion item kinds of the protocol.
enum ItemKind {
  kFunction = 3,
  kField = 5,
  kVariable = 6,
  kStruct = 22,
  kConstant = 21,
  kKeyword = 14,
  kLabel = 18
};

// Casting to unsigned char passes bytes above 127, such as UTF-8 bytes, to std::isalnum as 128–255
// rather than as negative values; the type suffixes %, # and $ are not name characters, so callers
// handle them separately.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Folds byte by byte, because prefixes are matched against the index's lower-case `name` while the
// item shows `spelling`.
std::string lower(std::string_view s) {
  std::string r;
  for (char c : s) r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// compare() clips at the end of `name`, so a name shorter than the prefix fails, and an empty
// prefix matches every name: "print" with "pr" matches.
bool startsWith(const std::string& name, const std::string& prefix) {
  return name.compare(0, prefix.size(), prefix) == 0;
}

// The words before the cursor on its line, read as the lexer would (strings and comments skipped).
struct LineBefore {
  std::string_view text;  // the line up to the cursor
  std::string prefix;     // the partial name the cursor ends, lower case
  // The byte index in `text` where `prefix` begins; it equals text.size() when the cursor follows
  // a non-name character.
  size_t prefixStart = 0;
};

// The cursor byte is clamped to the line's length, then the scan walks back over name characters:
// for "x = myVa" with byte 8, the prefix is "myva" and prefixStart is 4.
LineBefore lineBefore(const Cursor& c) {
  LineBefore b;
  std::string_view line = lineOf(c.text, c.line);
  b.text = line.substr(0, std::min(c.byte, line.size()));
  size_t start = b.text.size();
  while (start > 0 && isNameChar(b.text[start - 1])) --start;
  b.prefixStart = start;
  b.prefix = lower(b.text.substr(start));
  return b;
}

// The name (lower case) that ends just before `end` in `text`, skipping blanks; "" if none.
std::string nameBefore(std::string_view text, size_t end, size_t* start = nullptr) {
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  // Steps over at most one type suffix, so that in "Print name$ " with end 12 the trailing blank
  // is skipped, '$' is passed, and "name" is returned from byte 6.
  size_t from = end;
  if (from > 0 && (text[from - 1] == '%' || text[from - 1] == '#' || text[from - 1] == '$')) --from;
  size_t nameEnd = from;
  while (from > 0 && isNameChar(text[from - 1])) --from;
  // typeOfChain uses this start to see whether a '\' comes just before the name; it is set even
  // when the name is empty.
  if (start) *start = from;
  return lower(text.substr(from, nameEnd - from));
}

// The detail and documentation keys appear only when they are non-empty.
json item(const std::string& label, int kind, const std::string& detail, const std::string& markdown = "") {
  json j = {{"label", label}, {"kind", kind}};
  if (!detail.empty()) j["detail"] = detail;
  if (!markdown.empty()) j["documentation"] = {{"kind", "markdown"}, {"value", markdown}};
  return j;
}

// The custom type of the chain of names and fields that ends before the '\' at `backslash`.
int typeOfChain(const Cursor& c, std::string_view text, size_t backslash, int depth = 0) {
  if (depth > 32) return -1;  // a longer chain is no program's; the recursion stays shallow
  size_t start = 0;
  // For "p\pos\" with the backslash at 5, the name is "pos" starting at 2; because text[1] is '\',
  // the owner comes from the recursive call on "p". The result is the type named by the field
  // "pos" of p's type.
  std::string name = nameBefore(text, backslash, &start);
  if (name.empty()) return -1;
  std::string typeName;
  if (start > 0 && text[start - 1] == '\\') {
    int owner = typeOfChain(c, text, start - 1, depth + 1);
    // When several fields of the owner match, the last one decides the type name.
    for (int f : c.index.fieldsOf(owner))
      if (c.index.symbols()[f].name == name) typeName = c.index.symbols()[f].typeName;
  } else {
    // Cursor lines count from 0 and the index's lines from 1, hence the +1.
    int s = c.index.resolve(name, c.file, c.line + 1, false);
    if (s >= 0) typeName = c.index.symbols()[s].typeName;
  }
  return c.index.typeNamed(typeName);
}

void addFields(const Cursor& c, const LineBefore& b, json& items) {
  // prefixStart - 1 is the '\' itself; completion calls this only when that character is '\', so
  // it is never negative.
  int type = typeOfChain(c, b.text, b.prefixStart - 1);
  std::set<std::string> seen;
  const auto& symbols = c.index.symbols();
  for (size_t i = 0; i < symbols.size(); ++i) {
    const Symbol& s = symbols[i];
    // When the chain's type is unknown (type < 0), fields of every type are offered, filtered only
    // by the prefix.
    if (s.kind != SymbolKind::Field || (type >= 0 && s.owner != type) || !startsWith(s.name, b.prefix))
      continue;
    // A field name shared by several types is listed once, with the owner of the first in index
    // order shown after its detail.
    if (!seen.insert(s.name).second) continue;
    std::string owner = s.owner >= 0 ? " (" + symbols[s.owner].spelling + ")" : "";
    items.push_back(item(s.spelling, kField, s.detail + owner));
  }
}

void addSymbols(const Cursor& c, const std::string& prefix, const std::set<SymbolKind>& kinds, json& items) {
  // The function around the cursor line, so that locals and parameters of other functions are left
  // out below.
  const int fn = c.file >= 0 ? c.index.functionAt(c.file, c.line + 1) : -1;
  std::set<std::string> seen;
  for (const Symbol& s : c.index.symbols()) {
    if (!kinds.count(s.kind) || !startsWith(s.name, prefix)) continue;
    if ((s.kind == SymbolKind::Local || s.kind == SymbolKind::Param) && s.scope != fn) continue;
    // The dedup key joins the kind number and the name, so a global and a function of the same
    // name both appear while repeats of one kind collapse.
    if (!seen.insert(std::to_string(static_cast<int>(s.kind)) + s.name).second) continue;
    // Globals, arrays, locals and parameters all show as variables.
    int kind = s.kind == SymbolKind::Function ? kFunction
               : s.kind == SymbolKind::Const  ? kConstant
               : s.kind == SymbolKind::Type   ? kStruct
               : s.kind == SymbolKind::Label  ? kLabel
                                              : kVariable;
    items.push_back(item(s.spelling, kind, s.detail));
  }
}

// Reserved words arrive in lower case and are shown with a capital first letter, such as "while"
// as "While", or with the two listed inner capitals.
std::string keywordSpelling(const std::string& word) {
  static const std::map<std::string, std::string> special = {{"endif", "EndIf"}, {"elseif", "ElseIf"}};
  if (auto it = special.find(word); it != special.end()) return it->second;
  std::string s = word;
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

json completion(const Cursor& c) {
  LineBefore b = lineBefore(c);
  json items = json::array();
  const size_t p = b.prefixStart;
  // The character just ahead of the partial name selects what is offered: '\' gives fields, '.'
  // gives labels or types, and anything else gives the general list.
  const char before = p > 0 ? b.text[p - 1] : 0;
  // Inside a comment or a string nothing is offered.
  bool inString = false;
  // Each quote toggles the string state, so a ';' inside `"a;b"` does not count; a ';' outside a
  // string starts a comment and stops all completion.
  for (size_t i = 0; i < b.text.size(); ++i) {
    if (b.text[i] == '"') inString = !inString;
    if (b.text[i] == ';' && !inString) return items;
  }
  if (inString) return items;
  if (before == '\\') {
    addFields(c, b, items);
    return {{"isIncomplete", false}, {"items", items}};
  }
  // After a '.', the word before the dot is read: "Goto .st" gives "goto" and labels, ".st" alone
  // gives "" and labels, and "x.Pl" gives "x" and type names.
  std::string previous = nameBefore(b.text, before == '.' ? p - 1 : p);
  if (before == '.' &&
      (previous == "goto" || previous == "gosub" || previous == "restore" || previous.empty())) {
    addSymbols(c, b.prefix, {SymbolKind::Label}, items);
  } else if (before == '.' || previous == "new" || previous == "first" || previous == "last" ||
             previous == "each") {
    addSymbols(c, b.prefix, {SymbolKind::Type}, items);
  } else if (previous == "goto" || previous == "gosub" || previous == "restore") {
    addSymbols(c, b.prefix, {SymbolKind::Label}, items);
  } else {
    // Only this general branch offers commands and reserved words; fields, types and labels appear
    // only in the contexts above.
    addSymbols(c, b.prefix,
               {SymbolKind::Function, SymbolKind::Global, SymbolKind::Const, SymbolKind::Array,
                SymbolKind::Local, SymbolKind::Param},
               items);
    // The whole entry comes with completionItem/resolve: a list of every command stays small.
    for (const auto& [name, command] : basic::commandTable()) {
      // Command keys are compared against the lower-case prefix, while the item shows the
      // command's own spelling.
      if (!startsWith(name, b.prefix)) continue;
      json entry = item(command.spelling, kFunction, commandDeclaration(command), commandSummary(command));
      // The lower-case key lets completionItem/resolve find the command again and attach its full
      // reference.
      entry["data"] = {{"command", name}};
      items.push_back(entry);
    }
    for (const std::string& word : basic::reservedWords())
      if (startsWith(word, b.prefix)) items.push_back(item(keywordSpelling(word), kKeyword, ""));
  }
  // With isIncomplete false, the client filters this list itself as more is typed instead of
  // asking again.
  return {{"isIncomplete", false}, {"items", items}};
}

// A non-object item makes `value` throw a JSON type error, which the server reports as malformed
// parameters.
json resolveCompletion(const json& item) {
  // Only what the server itself put into the item goes back, so nothing the client adds is echoed.
  json result = json::object();
  for (const char* key : {"label", "kind", "detail", "documentation"})
    if (item.contains(key) && !item[key].is_structured()) result[key] = item[key];
  if (item.contains("documentation") && item["documentation"].is_object() &&
      item["documentation"].value("value", json()).is_string())
    result["documentation"] = {{"kind", "markdown"}, {"value", item["documentation"]["value"]}};
  const json data = item.value("data", json::object());
  if (data.is_object() && data.value("command", json()).is_string()) {
    const std::string name = data["command"];
    result["data"] = {{"command", name}};
    // A known command replaces the short summary with its whole markdown entry, and an unknown
    // command name keeps only the copied fields.
    if (const basic::Command* command = findCommand(name))
      result["documentation"] = {{"kind", "markdown"}, {"value", commandMarkdown(*command)}};
  }
  return result;
}

// The scan over the line before the cursor tracks a stack of open parentheses and the statement's
// head word. "DrawImage img, 10, " gives head "drawimage" with 2 commas, so the active parameter
// is 2, and "x = Foo(a, b" gives Foo with parameter 1.
json signatureHelp(const Cursor& c) {
  std::string_view line = lineOf(c.text, c.line);
  std::string_view text = line.substr(0, std::min(c.byte, line.size()));
  // Open calls (name, commas so far) and the statement's head (a call without parentheses).
  struct Open {
    std::string name;
    int commas = 0;
  };
  std::vector<Open> open;
  Open head;
  bool atStatementStart = true, headCall = false;
  for (size_t i = 0; i < text.size();) {
    char ch = text[i];
    if (ch == '"') {
      size_t close = text.find('"', i + 1);
      // An unclosed quote means the cursor stands inside a string, so no help is given.
      if (close == std::string_view::npos) return nullptr;
      i = close + 1;
      atStatementStart = false;
      continue;
    }
    // A ';' outside a string begins a comment.
    if (ch == ';') return nullptr;
    if (isNameChar(ch)) {
      size_t start = i;
      while (i < text.size() && isNameChar(text[i])) ++i;
      // The suffix is consumed so that it is not read as a separate token; nameBefore then returns
      // the bare name.
      if (i < text.size() && (text[i] == '%' || text[i] == '#' || text[i] == '$')) ++i;
      std::string word = nameBefore(text, i);
      // At top level, "Then" and "Else" start a new statement, so in "If a Then Print b," the head
      // becomes "print".
      if (open.empty() && (word == "then" || word == "else")) {
        atStatementStart = true;
        continue;
      }
      // A word starting with a digit, a number, never becomes the head.
      if (open.empty() && atStatementStart && !std::isdigit(static_cast<unsigned char>(text[start]))) {
        head = {word, 0};
        // A call without parentheses needs a blank after the name.
        headCall = i < text.size() && (text[i] == ' ' || text[i] == '\t');
      }
      atStatementStart = false;
      continue;
    }
    if (ch == '(') {
      // The callee is the name just before the '('; a parenthesis with no name before it pushes
      // "", which resolves to no signature later.
      open.push_back({nameBefore(text, i), 0});
    } else if (ch == ')') {
      // A ')' with nothing open is ignored.
      if (!open.empty()) open.pop_back();
    } else if (ch == ',') {
      if (!open.empty())
        ++open.back().commas;
      else
        ++head.commas;
    } else if (ch == ':' && open.empty()) {
      atStatementStart = true;
      headCall = false;
    } else if (ch == '=' && open.empty()) {
      headCall = false;  // an assignment, not a call
    }
    // Any other non-blank character ends the statement start; ':' is excluded so that the reset
    // above survives.
    if (ch != ' ' && ch != '\t' && ch != ':') atStatementStart = false;
    ++i;
  }
  // The innermost open parenthesis wins, then a head call; otherwise there is no signature.
  Open call;
  if (!open.empty())
    call = open.back();
  else if (headCall)
    call = head;
  else
    return nullptr;
  Signature sig;
  int fn = c.file >= 0 ? c.index.resolve(call.name, c.file, c.line + 1, true) : -1;
  // A program function takes precedence over a built-in command of the same name.
  if (fn >= 0 && c.index.symbols()[fn].kind == SymbolKind::Function) {
    const Symbol& s = c.index.symbols()[fn];
    // The detail starts with "Function "; that prefix and everything from '(' on are cut, so
    // "Function Add%(a%, b%)" leaves "Add%".
    std::string detail = s.detail.substr(std::string("Function ").size());
    sig = functionSignature(detail.substr(0, detail.find('(')), s.parameters);
  } else if (const basic::Command* command = findCommand(call.name)) {
    sig = commandSignature(*command);
  } else {
    return nullptr;
  }
  json parameters = json::array();
  // Parameter labels are [from, to] offset pairs into sig.label, the protocol's offset form.
  for (const auto& [from, to] : sig.parameters) parameters.push_back({{"label", {from, to}}});
  json signature = {{"label", sig.label}, {"parameters", parameters}};
  if (!sig.documentation.empty())
    signature["documentation"] = {{"kind", "markdown"}, {"value", sig.documentation}};
  // activeParameter is the number of commas seen in the chosen call.
  return {{"signatures", json::array({signature})}, {"activeSignature", 0}, {"activeParameter", call.commas}};
}

}  // namespace lsp
