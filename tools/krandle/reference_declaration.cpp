/*
 * Turns a registry declaration string into the form a person writes when calling the command. A
 * leading type character marks a function and gives its result type. Each later type character
 * opens one parameter, and a parameter may carry an "=default". declarationName cuts the name out,
 * and readableDeclaration builds the whole text around it.
 */
#include "tools/krandle/reference_declaration.h"

namespace {

// The three characters that open a result type or a parameter.
bool isTypeChar(char c) { return c == '%' || c == '#' || c == '$'; }

// The suffix a reader writes for a type character: integers have none.
std::string_view suffix(char type) { return type == '#' ? "#" : type == '$' ? "$" : ""; }

}  // namespace

std::string_view declarationName(std::string_view declaration) {
  // A leading type character is the function's result type, so the name starts after it; an empty
  // declaration gives an empty name.
  size_t start = !declaration.empty() && isTypeChar(declaration[0]) ? 1 : 0;
  size_t end = start;
  while (end < declaration.size() && !isTypeChar(declaration[end])) ++end;
  // The name runs to the first type character, or to the end for a command without parameters.
  return declaration.substr(start, end - start);
}

std::string readableDeclaration(std::string_view declaration) {
  bool function = !declaration.empty() && isTypeChar(declaration[0]);
  std::string_view name = declarationName(declaration);
  std::string out(name);
  if (function) out += suffix(declaration[0]);
  out += function ? "(" : "";
  // Skips the result character and the name, so the loop starts on the first parameter's type
  // character.
  size_t i = (function ? 1 : 0) + name.size();
  bool first = true, optional = false;
  while (i < declaration.size()) {
    char type = declaration[i++];
    size_t end = i;
    while (end < declaration.size() && !isTypeChar(declaration[end])) ++end;
    std::string_view parameter = declaration.substr(i, end - i);
    i = end;
    size_t equals = parameter.find('=');
    bool defaulted = equals != std::string_view::npos;
    // Only the first defaulted parameter opens the bracket, and any parameter after it stays
    // inside. So "#Rnd#from#to=0" gives "Rnd#(from# [, to# = 0])".
    if (defaulted && !optional) {
      optional = true;
      out += first ? (function ? "[" : " [") : " [";
    }
    if (!first) out += ", ";
    // A statement's first parameter is set off from the name by a space. When that parameter is
    // defaulted, " [" has already given the space, so optional blocks a second one.
    if (first && !function && !optional) out += " ";
    out += parameter.substr(0, equals);
    out += suffix(type);
    if (defaulted) {
      out += " = ";
      out += parameter.substr(equals + 1);
    }
    first = false;
  }
  if (optional) out += "]";
  if (function) out += ")";
  return out;
}
