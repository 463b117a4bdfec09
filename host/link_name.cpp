// Link names of run-time symbols.
//
// Helper and data symbols are declared with a leading underscore and link under one more. A command
// links as "_f" + its name in lower case: the optional result-type character is dropped and the name
// ends at the first character that is neither a letter, a digit nor an underscore (its parameters).
#include "host/link_name.h"

namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string linkName(const char* declaration) {
  if (!declaration) return "_f";
  if (declaration[0] == '_') return std::string("_") + declaration;
  const char* p = declaration;
  if (*p && !isAsciiAlnum(*p)) ++p;
  std::string name = "_f";
  for (; *p && (isAsciiAlnum(*p) || *p == '_'); ++p) name += asciiLower(*p);
  return name;
}
