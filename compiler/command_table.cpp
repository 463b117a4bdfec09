// The command table.
#include "compiler/command_table.h"

#include <cctype>

#include "runtime/registry.h"

namespace basic {

namespace {

// Uses the same character classes as the lexer's identifier characters, so parameter names may
// hold letters, digits and '_', and a name stops at the first type character or '='.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Points at the map being filled only while commandTable's initializer runs, and is null at all
// other times, so collect may only be reached through that runtime_register call.
std::map<std::string, Command>* gTable = nullptr;

// Called once for each registry entry. The second argument is ignored, and entries that
// parseDeclaration rejects are dropped without a message.
void collect(const char* declaration, uintptr_t) {
  Command c;
  if (!parseDeclaration(declaration, c)) return;
  // linkName always begins with "_f", so dropping two characters leaves the lower-case spelling:
  // "%KeyDown%key" gives the key "keydown". emplace keeps the first entry when two declarations
  // share a name.
  std::string key = c.linkName.substr(2);
  gTable->emplace(key, std::move(c));
}

}  // namespace

bool parseDeclaration(const std::string& text, Command& out) {
  size_t i = 0;
  if (text.empty() || text[0] == '_') return false;
  if (text[0] == '%' || text[0] == '#' || text[0] == '$') out.result = text[i++];
  size_t start = i;
  while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
  if (i == start || !std::isalpha(static_cast<unsigned char>(text[start]))) return false;
  out.spelling = text.substr(start, i - start);
  out.linkName = "_f";
  for (char c : out.spelling) out.linkName += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (i < text.size()) {
    CommandParam p;
    p.type = text[i++];
    if (p.type != '%' && p.type != '#' && p.type != '$') return false;
    size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    p.name = text.substr(nameStart, i - nameStart);
    if (i < text.size() && text[i] == '=') {
      p.hasDefault = true;
      ++i;
      if (i < text.size() && text[i] == '"') {
        size_t close = text.find('"', i + 1);
        if (close == std::string::npos) return false;
        p.defaultText = text.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        size_t valueStart = i;
        while (i < text.size() && text[i] != '%' && text[i] != '#' && text[i] != '$') ++i;
        p.defaultText = text.substr(valueStart, i - valueStart);
      }
    }
    out.params.push_back(std::move(p));
  }
  return true;
}

const std::map<std::string, Command>& commandTable() {
  // The lambda runs once, on the first call. Later calls return the same map without touching the
  // registry again.
  static std::map<std::string, Command> table = [] {
    std::map<std::string, Command> t;
    gTable = &t;
    runtime_register(collect);
    gTable = nullptr;
    return t;
  }();
  return table;
}

}  // namespace basic
