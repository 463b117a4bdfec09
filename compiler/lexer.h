// The lexer: one source file's bytes to tokens. Keywords are plain identifiers here; the parser knows
// them. A name's type suffix (%, #, $) is part of its token when it follows without a space.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/source.h"

namespace basic {

enum class Tok { Ident, Int, Float, String, Op, Newline, End };

struct Token {
  Tok kind = Tok::End;
  Pos pos;
  std::string text;      // identifier (lower case), operator, or string contents
  std::string spelling;  // identifier as written
  char suffix = 0;       // '%', '#', '$' after an identifier, else 0
  int64_t intValue = 0;
  float floatValue = 0;
};

// Lexes file `file` of `sources`. Bad characters and malformed literals are reported and skipped.
std::vector<Token> lex(const Sources& sources, int file, Diagnostics& diagnostics);

}  // namespace basic
