// Command signatures and reference text for the editor, from the command reference.
#include "tools/krandle/command_reference.h"

#include "tools/krandle/reference_index.h"

namespace lsp {

namespace {

// The places of the parameters in a declaration as a person reads it: after the name, each one
// starts after "(", " ", ", " or "[" and ends before ",", "]" or ")". Defaults are numbers or "".
std::vector<std::pair<int, int>> parameterPlaces(const std::string& label, size_t nameLength) {
  std::vector<std::pair<int, int>> places;
  size_t i = nameLength;
  while (i < label.size() && (label[i] == '#' || label[i] == '$' || label[i] == '%')) ++i;
  while (i < label.size()) {
    while (i < label.size() && (label[i] == '(' || label[i] == ' ' || label[i] == ',' || label[i] == '['))
      ++i;
    // A closing bracket where a parameter would start ends the list; for "Foo%(a, b)" the places
    // come out as (5,6) and (8,9).
    if (i >= label.size() || label[i] == ')' || label[i] == ']') break;
    size_t start = i;
    bool quoted = false;
    // Quotes are tracked so that a comma or bracket inside a quoted default stays within that
    // parameter.
    while (i < label.size() && (quoted || (label[i] != ',' && label[i] != ']' && label[i] != ')'))) {
      if (label[i] == '"') quoted = !quoted;
      ++i;
    }
    size_t end = i;
    while (end > start && label[end - 1] == ' ') --end;
    places.emplace_back(static_cast<int>(start), static_cast<int>(end));
    while (i < label.size() && (label[i] == ']' || label[i] == ')')) ++i;
  }
  return places;
}

}  // namespace

const basic::Command* findCommand(const std::string& name) {
  const auto& table = basic::commandTable();
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

std::string commandDeclaration(const basic::Command& command) {
  const ReferenceEntry* entry = findReferenceEntry(command.spelling);
  // Without a reference entry the label is the bare spelling, and parameterPlaces then finds no
  // parameters.
  return entry ? std::string(entry->declaration) : command.spelling;
}

Signature commandSignature(const basic::Command& command) {
  Signature s;
  s.label = commandDeclaration(command);
  s.parameters = parameterPlaces(s.label, command.spelling.size());
  s.documentation = commandMarkdown(command);
  return s;
}

std::string commandMarkdown(const basic::Command& command) {
  const ReferenceEntry* entry = findReferenceEntry(command.spelling);
  return entry ? std::string(entry->markdown) : "";
}

std::string commandSummary(const basic::Command& command) {
  const ReferenceEntry* entry = findReferenceEntry(command.spelling);
  return entry ? std::string(entry->summary) : "";
}

Signature functionSignature(const std::string& nameWithSuffix, const std::vector<std::string>& parameters) {
  Signature s;
  s.label = nameWithSuffix + "(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) s.label += ", ";
    // Offsets are taken as the label grows; "f%" with "a" and "b$" gives "f%(a, b$)" with places
    // (3,4) and (6,8).
    int start = static_cast<int>(s.label.size());
    s.label += parameters[i];
    s.parameters.emplace_back(start, static_cast<int>(s.label.size()));
  }
  s.label += ")";
  return s;
}

}  // namespace lsp
