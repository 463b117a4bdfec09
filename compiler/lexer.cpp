// The lexer.
#include "compiler/lexer.h"

#include <cctype>
#include <cstdlib>

namespace basic {

namespace {

bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_'; }
bool isIdentChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

// Scans the text once from left to right. i_ is the byte offset, and line_ with lineStart_ gives
// each token its line and column.
class Lexer {
 public:
  Lexer(const std::string& text, int file, Diagnostics& diagnostics)
      : text_(text), file_(file), diagnostics_(diagnostics) {}

  // A Newline and then an End are always added, so the last statement ends even when the file has
  // no final line break. Both carry the position just past the text.
  std::vector<Token> run() {
    while (i_ < text_.size()) step();
    Token end = make(Tok::Newline);
    tokens_.push_back(end);
    end.kind = Tok::End;
    tokens_.push_back(end);
    return std::move(tokens_);
  }

 private:
  Token make(Tok kind) {
    Token t;
    t.kind = kind;
    // The column is the byte offset from the line start plus one, so a tab counts as a single
    // column.
    t.pos = {file_, line_, static_cast<int>(i_ - lineStart_) + 1};
    return t;
  }
  // Past the end this gives 0, which is no digit, letter or quote, so every look-ahead loop stops
  // there.
  unsigned char peek(size_t ahead = 0) const {
    return i_ + ahead < text_.size() ? static_cast<unsigned char>(text_[i_ + ahead]) : 0;
  }

  void step() {
    unsigned char c = peek();
    if (c == '\n') {
      tokens_.push_back(make(Tok::Newline));
      ++i_;
      ++line_;
      lineStart_ = i_;
      return;
    }
    // '\r' is skipped like a space, so lines ending in CRLF lex the same as LF lines.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') return void(++i_);
    // A comment runs up to the line break but leaves it in place, so the Newline token is still
    // produced.
    if (c == ';') {
      while (i_ < text_.size() && text_[i_] != '\n') ++i_;
      return;
    }
    if (isIdentStart(c)) return ident();
    // ".5" starts a number, while a '.' that no digit follows stays an operator.
    if (std::isdigit(c) || (c == '.' && std::isdigit(peek(1)))) return number();
    // A '$' followed by a hex digit and a '%' followed by 0 or 1 start literals. Otherwise they
    // fall through to the one-character operators, or become suffixes in ident.
    if (c == '$' && std::isxdigit(peek(1))) return radix(16);
    if (c == '%' && (peek(1) == '0' || peek(1) == '1')) return radix(2);
    if (c == '"') return string();
    Token t = make(Tok::Op);
    static const char* const twoChar[] = {"<>", "<=", ">=", "=<", "=>", "><"};
    for (const char* op : twoChar)
      if (c == static_cast<unsigned char>(op[0]) && peek(1) == static_cast<unsigned char>(op[1])) {
        t.text = op;
        // The reversed spellings mean the same.
        if (t.text == "=<") t.text = "<=";
        if (t.text == "=>") t.text = ">=";
        if (t.text == "><") t.text = "<>";
        i_ += 2;
        tokens_.push_back(t);
        return;
      }
    if (std::string("()[],=<>+-*/^\\.:~#%$").find(static_cast<char>(c)) != std::string::npos && c) {
      t.text = std::string(1, static_cast<char>(c));
      ++i_;
      // ':' becomes a Newline token, so statements split by colons parse as if they were on
      // separate lines.
      if (c == ':') t.kind = Tok::Newline, t.text = ":";
      tokens_.push_back(t);
      return;
    }
    // The byte is reported and skipped, and lexing goes on with the next one.
    diagnostics_.error(t.pos, "unexpected character");
    ++i_;
  }

  void ident() {
    Token t = make(Tok::Ident);
    size_t start = i_;
    while (isIdentChar(peek())) ++i_;
    t.spelling = text_.substr(start, i_ - start);
    // text is lower-cased so names and keywords match in any case, while spelling keeps the
    // original for messages.
    for (char ch : t.spelling) t.text += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    unsigned char s = peek();
    if (s == '%' || s == '#' || s == '$') {
      t.suffix = static_cast<char>(s);
      ++i_;
    } else {
      spacedSuffix(t);
    }
    tokens_.push_back(t);
  }

  // `speed # = 2.5`: a suffix after spaces still belongs to the name, since '#', and '$' or '%' that
  // start no literal, mean nothing else there.
  void spacedSuffix(Token& t) {
    size_t j = i_;
    while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t')) ++j;
    // No spaces means an immediate suffix was already ruled out by ident, and reaching the end of
    // the text leaves nothing to take.
    if (j == i_ || j >= text_.size()) return;
    const char s = text_[j];
    const unsigned char after = j + 1 < text_.size() ? static_cast<unsigned char>(text_[j + 1]) : 0;
    const bool suffix =
        s == '#' || (s == '$' && !std::isxdigit(after)) || (s == '%' && after != '0' && after != '1');
    if (!suffix) return;
    t.suffix = s;
    i_ = j + 1;
    diagnostics_.warning(t.pos, "a space before the type suffix: taken as " + t.spelling + s);
  }

  void number() {
    Token t = make(Tok::Int);
    size_t start = i_;
    while (std::isdigit(peek())) ++i_;
    bool isFloat = false;
    if (peek() == '.') {
      isFloat = true;
      ++i_;
      while (std::isdigit(peek())) ++i_;
    }
    // An exponent needs a digit after the 'e', with an optional sign between. "1e5" is a float,
    // while "1e" gives the Int 1 and then the name "e". i_ += 2 skips the 'e' together with the
    // sign or the first digit.
    if ((peek() == 'e' || peek() == 'E') &&
        (std::isdigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && std::isdigit(peek(2))))) {
      isFloat = true;
      i_ += 2;
      while (std::isdigit(peek())) ++i_;
    }
    std::string digits = text_.substr(start, i_ - start);
    if (isFloat) {
      t.kind = Tok::Float;
      t.floatValue = std::strtof(digits.c_str(), nullptr);
    } else {
      uint64_t v = 0;
      for (char d : digits) {
        v = v * 10 + static_cast<uint64_t>(d - '0');
        // Decimal literals accept the unsigned 32-bit range, up to 4294967295. A larger one is
        // reported and becomes 0, but its remaining digits are still consumed, so no digits are
        // left for the next token.
        if (v > 0xFFFFFFFFull) {
          diagnostics_.error(t.pos, "integer literal too large");
          v = 0;
          break;
        }
      }
      t.intValue = static_cast<int64_t>(v);
    }
    tokens_.push_back(t);
  }

  void radix(int base) {
    Token t = make(Tok::Int);
    ++i_;
    uint64_t v = 0;
    bool tooLarge = false;
    for (;;) {
      unsigned char d = peek();
      // A character that is not a digit maps to 99, which is at least any base and so ends the
      // literal. In base 2, '2' to '9' end it too: "%102" gives %10 and then 2.
      int digit = std::isdigit(d) ? d - '0' : std::isxdigit(d) ? std::tolower(d) - 'a' + 10 : 99;
      if (digit >= base) break;
      v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
      // After an overflow the value restarts at 0 but digits keep being consumed, and the error is
      // reported once at the end.
      if (v > 0xFFFFFFFFull) tooLarge = true, v = 0;
      ++i_;
    }
    if (tooLarge) diagnostics_.error(t.pos, "integer literal too large");
    // Hexadecimal and binary literals give the 32-bit pattern: $FFFFFFFF is -1.
    t.intValue = static_cast<int32_t>(static_cast<uint32_t>(v));
    tokens_.push_back(t);
  }

  void string() {
    Token t = make(Tok::String);
    ++i_;
    while (i_ < text_.size() && text_[i_] != '"' && text_[i_] != '\n') t.text += text_[i_++];
    if (peek() == '"') {
      ++i_;
    } else {
      // Published programs leave the quote off at the end of a line: the string is the rest of it.
      if (!t.text.empty() && t.text.back() == '\r') t.text.pop_back();
      diagnostics_.warning(t.pos,
                           "string without closing quote: the rest of the line is taken as the string");
    }
    tokens_.push_back(t);
  }

  // Only a reference is held, so the source text must outlive the Lexer. lex keeps both within one
  // call.
  const std::string& text_;
  int file_;
  Diagnostics& diagnostics_;
  size_t i_ = 0, lineStart_ = 0;
  int line_ = 1;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> lex(const Sources& sources, int file, Diagnostics& diagnostics) {
  return Lexer(sources.file(file).text, file, diagnostics).run();
}

}  // namespace basic
