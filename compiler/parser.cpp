// The parser.
#include "compiler/parser.h"

#include <algorithm>
#include <functional>
#include <set>

#include "compiler/command_table.h"
#include "compiler/lexer.h"

namespace basic {

namespace {

// Thrown after an error has been reported: the statement is abandoned and parsing resumes at the
// next line.
struct Abandon {};

const std::set<std::string> kReserved = {
    "if",      "then",   "else",    "elseif",   "endif", "end",   "while", "wend",  "repeat", "until",
    "forever", "for",    "to",      "step",     "next",  "each",  "exit",  "goto",  "gosub",  "return",
    "select",  "case",   "default", "global",   "local", "const", "dim",   "data",  "read",   "restore",
    "delete",  "insert", "include", "function", "type",  "field", "new",   "first", "last",   "after",
    "before",  "and",    "or",      "xor",      "not",   "mod",   "shl",   "shr",   "sar",    "null",
    "true",    "false",  "pi",      "stop",     "object"};

const int kMaxDepth = 200;  // nesting of expressions and blocks; deeper input is an error, not a crash
// Levels of one expression's tree, chains of operators included: the passes after the parser walk it
// recursively, so a sum of 20 000 terms would overflow their stack.
const int kMaxHeight = 1000;

class Parser {
 public:
  Parser(Sources& sources, Diagnostics& diagnostics) : sources_(sources), diagnostics_(diagnostics) {}

  Program run(int mainFile) {
    mainFile_ = mainFile;
    parseFile(mainFile, program_.main);
    return std::move(program_);
  }

 private:
  // --- tokens ---
  const Token& cur() const { return (*tokens_)[i_]; }
  const Token& ahead(size_t n) const {
    return i_ + n < tokens_->size() ? (*tokens_)[i_ + n] : tokens_->back();
  }
  void next() {
    if (cur().kind != Tok::End) ++i_;
  }
  bool isKeyword(const Token& t, const char* kw) const { return t.kind == Tok::Ident && t.text == kw; }
  bool atKeyword(const char* kw) const { return isKeyword(cur(), kw); }
  bool atOp(const char* op) const { return cur().kind == Tok::Op && cur().text == op; }
  bool acceptKeyword(const char* kw) {
    if (!atKeyword(kw)) return false;
    next();
    return true;
  }
  bool acceptOp(const char* op) {
    if (!atOp(op)) return false;
    next();
    return true;
  }
  [[noreturn]] void fail(const Pos& pos, const std::string& message) {
    diagnostics_.error(pos, message);
    throw Abandon{};
  }
  [[noreturn]] void failHere(const std::string& message) { fail(cur().pos, message); }
  void expectOp(const char* op) {
    if (!acceptOp(op)) failHere(std::string("expected '") + op + "'");
  }
  void expectKeyword(const char* kw, const char* shown) {
    if (!acceptKeyword(kw)) failHere(std::string("expected ") + shown);
  }
  // End of a statement: a line end, ':', or Else or ElseIf of a one-line If.
  bool atStatementEnd() const {
    return cur().kind == Tok::Newline || cur().kind == Tok::End || atKeyword("else") || atKeyword("elseif");
  }
  // A statement must end here. Where the next one plainly begins without the ':' between them
  // (`While x < 3 x = x + 1`), it is accepted with a warning; anything else is an error that says
  // what stands in the way.
  void expectStatementEnd() {
    if (atStatementEnd()) return;
    if (newStatementStarts()) {
      diagnostics_.warning(cur().pos,
                           "no ':' before '" + cur().spelling + "': taken as the start of a new statement");
      return;
    }
    failHere(unexpectedText());
  }
  // True when the current token can only be the first of another statement.
  bool newStatementStarts() const {
    const Token& t = cur();
    if (t.kind == Tok::Op && t.text == "." && ahead(1).kind == Tok::Ident) return false;
    if (t.kind != Tok::Ident) return false;
    static const std::set<std::string> starters = {
        "if",     "while",  "repeat", "for",   "select",  "exit",  "goto", "gosub",   "return",
        "stop",   "global", "local",  "const", "dim",     "data",  "read", "restore", "delete",
        "insert", "wend",   "next",   "until", "forever", "endif", "end"};
    if (starters.count(t.text)) return true;
    if (kReserved.count(t.text)) return false;
    const Token& n = ahead(1);
    if (n.kind == Tok::Op && (n.text == "=" || n.text == "\\" || n.text == "[")) return true;
    if (n.kind == Tok::Op && n.text == "." && ahead(2).kind == Tok::Ident && ahead(3).kind == Tok::Op &&
        ahead(3).text == "=")
      return true;
    return commandTable().count(t.text) > 0;
  }
  // The error for text where a statement should have ended.
  std::string unexpectedText() const {
    const Token& t = cur();
    if (t.kind == Tok::Op && t.text == ")") return "')' without its '('";
    if (t.kind == Tok::Ident && t.text == "then") return "'Then' where no If is open";
    return "unexpected " + tokenText(t) + " after the statement (expected ':' or the end of the line)";
  }
  // A token as written, for messages: 'name', '12', "text".
  std::string tokenText(const Token& t) const {
    if (t.kind == Tok::String) return "\"" + t.text + "\"";
    if (t.kind != Tok::Int && t.kind != Tok::Float)
      return "'" + (t.kind == Tok::Ident ? t.spelling : t.text) + "'";
    const std::string line = sources_.line(t.pos);
    const size_t from = std::min(line.size(), static_cast<size_t>(std::max(t.pos.column - 1, 0)));
    const size_t end = line.find_first_of(" \t:,)", from);
    return "'" + line.substr(from, end == std::string::npos ? std::string::npos : end - from) + "'";
  }
  void skipLine() {
    while (cur().kind != Tok::End && !(cur().kind == Tok::Newline && cur().text.empty())) next();
    next();
  }
  // Labels live apart from every other name, so a keyword may label a line.
  const Token& labelName() {
    if (cur().kind != Tok::Ident) failHere("expected a label name");
    const Token& t = cur();
    next();
    return t;
  }
  const Token& expectName(const char* what) {
    if (cur().kind != Tok::Ident) failHere(std::string("expected ") + what);
    if (kReserved.count(cur().text)) failHere("'" + cur().spelling + "' is a keyword, not a name");
    const Token& t = cur();
    next();
    return t;
  }

  // --- files and blocks ---
  void parseFile(int file, Block& out) {
    std::vector<Token> tokens = lex(sources_, file, diagnostics_);
    const std::vector<Token>* savedTokens = tokens_;
    size_t savedI = i_;
    tokens_ = &tokens;
    i_ = 0;
    ++includeDepth_;
    while (cur().kind != Tok::End) {
      std::string t = terminator();
      if (!t.empty()) {
        diagnostics_.error(cur().pos, "'" + describe(t) + "' without its opening statement");
        skipLine();
        continue;
      }
      statement(out, true);
    }
    --includeDepth_;
    tokens_ = savedTokens;
    i_ = savedI;
  }

  static std::string describe(const std::string& t) {
    if (t == "endif") return "End If";
    if (t == "endfunction") return "End Function";
    if (t == "endtype") return "End Type";
    if (t == "endselect") return "End Select";
    if (t == "elseif") return "ElseIf";
    if (t == "else") return "Else";
    if (t == "wend") return "Wend";
    if (t == "until") return "Until";
    if (t == "forever") return "Forever";
    if (t == "next") return "Next";
    if (t == "case") return "Case";
    if (t == "default") return "Default";
    return t;
  }

  // The block terminator at the current token, in one spelling ("endif" for End If too), or "".
  std::string terminator() const {
    const Token& t = cur();
    if (t.kind != Tok::Ident) return "";
    if (t.text == "end") {
      const Token& n = ahead(1);
      if (n.kind == Tok::Ident &&
          (n.text == "if" || n.text == "function" || n.text == "type" || n.text == "select"))
        return "end" + n.text;
      return "";
    }
    if (t.text == "else" && isKeyword(ahead(1), "if")) return "elseif";
    static const std::set<std::string> single = {"endif",   "elseif", "else", "wend",   "until",
                                                 "forever", "next",   "case", "default"};
    return single.count(t.text) ? t.text : "";
  }
  // Statements until one of `ends` (returned, not consumed). At the end of the file: an error at
  // `open` naming what is missing.
  std::string block(Block& out, const std::set<std::string>& ends, const Pos& open, const char* missing) {
    if (++depth_ > kMaxDepth) {
      --depth_;
      fail(open, "blocks nested too deeply");
    }
    for (;;) {
      if (cur().kind == Tok::End) {
        --depth_;
        fail(open, std::string("missing ") + missing);
      }
      std::string t = terminator();
      if (!t.empty()) {
        if (ends.count(t)) {
          --depth_;
          return t;
        }
        diagnostics_.error(cur().pos,
                           "'" + describe(t) + "' does not close this block (missing " + missing + ")");
        skipLine();
        continue;
      }
      statement(out, false);
    }
  }

  // One statement (with recovery): appends to `out`.
  void statement(Block& out, bool topLevel) {
    if (cur().kind == Tok::Newline) return next();
    size_t start = i_;
    int depth = depth_, elseIfs = elseIfs_;
    try {
      StmtPtr s = parseStatement(topLevel);
      if (s) out.push_back(std::move(s));
      if (i_ == start) next();
      expectStatementEnd();
    } catch (Abandon&) {
      depth_ = depth;
      elseIfs_ = elseIfs;
      if (i_ == start) next();
      if (!(cur().kind == Tok::Newline && !cur().text.empty()))
        skipLine();
      else
        next();
    }
  }

  StmtPtr make(Stmt::Kind kind, const Pos& pos) {
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->pos = pos;
    return s;
  }

  StmtPtr parseStatement(bool topLevel) {
    const Token& t = cur();
    Pos pos = t.pos;
    if (t.kind == Tok::Op && t.text == ".") {
      next();
      const Token& name = labelName();
      auto s = make(Stmt::Label, pos);
      s->name = name.text;
      expectStatementEnd();
      return s;
    }
    if (t.kind != Tok::Ident) failHere("expected a statement");
    const std::string& kw = t.text;
    if (kw == "include") {
      next();
      if (cur().kind != Tok::String) failHere("expected a file name in quotes");
      std::string name = cur().text;
      next();
      expectStatementEnd();
      if (!topLevel || includeDepth_ > 1 + 32) fail(pos, "Include only at the top level of the program");
      include(pos, name);
      return nullptr;
    }
    if (kw == "function") {
      if (!topLevel) fail(pos, "a Function cannot stand inside a block or another function");
      function();
      return nullptr;
    }
    if (kw == "type") {
      if (!topLevel) fail(pos, "a Type cannot stand inside a block or a function");
      typeDecl();
      return nullptr;
    }
    if (kw == "if") return ifStatement();
    if (kw == "while") {
      next();
      auto s = make(Stmt::While, pos);
      header([&] {
        s->cond = expression();
        expectStatementEnd();
      });
      if (!s->cond) s->cond = placeholder(pos);
      block(s->body, {"wend"}, pos, "Wend");
      next();
      return s;
    }
    if (kw == "repeat") {
      next();
      auto s = make(Stmt::Repeat, pos);
      expectStatementEnd();
      std::string end = block(s->body, {"until", "forever"}, pos, "Until or Forever");
      next();
      if (end == "until") s->cond = expression();
      return s;
    }
    if (kw == "for") return forStatement();
    if (kw == "select") return selectStatement();
    if (kw == "exit") return next(), make(Stmt::Exit, pos);
    if (kw == "goto" || kw == "gosub") {
      next();
      acceptOp(".");
      auto s = make(kw == "goto" ? Stmt::Goto : Stmt::Gosub, pos);
      s->name = labelName().text;
      return s;
    }
    if (kw == "return") {
      next();
      auto s = make(Stmt::Return, pos);
      if (!atStatementEnd()) s->value = expression();
      return s;
    }
    if (kw == "end" || kw == "stop") {
      next();
      // End() and Stop(), like Cls().
      if (atOp("(") && ahead(1).kind == Tok::Op && ahead(1).text == ")") next(), next();
      return make(kw == "end" ? Stmt::End : Stmt::Stop, pos);
    }
    if (kw == "global" || kw == "local" || kw == "const") {
      next();
      auto s = make(kw == "global"  ? Stmt::GlobalDecl
                    : kw == "local" ? Stmt::LocalDecl
                                    : Stmt::ConstDecl,
                    pos);
      if (s->kind == Stmt::GlobalDecl && !topLevel) fail(pos, "Global only at the top level of the program");
      do s->decls.push_back(varDecl(true, true, false));
      while (acceptOp(","));
      if (std::all_of(s->decls.begin(), s->decls.end(), [](const VarDecl& d) { return !d.dims.empty(); }))
        s->kind = Stmt::Dim;
      if (s->kind == Stmt::ConstDecl)
        for (auto& d : s->decls)
          if (!d.init) fail(d.pos, "a constant needs a value");
      return s;
    }
    if (kw == "dim") {
      next();
      auto s = make(Stmt::Dim, pos);
      do s->decls.push_back(varDecl(false, false, true));
      while (acceptOp(","));
      return s;
    }
    if (kw == "data") {
      next();
      auto s = make(Stmt::Data, pos);
      if (!topLevel) fail(pos, "Data only at the top level of the program");
      do s->items.push_back(expression());
      while (acceptOp(","));
      return s;
    }
    if (kw == "read") {
      next();
      auto s = make(Stmt::Read, pos);
      do s->items.push_back(postfixTarget());
      while (acceptOp(","));
      return s;
    }
    if (kw == "restore") {
      next();
      auto s = make(Stmt::Restore, pos);
      acceptOp(".");
      if (!atStatementEnd()) s->name = labelName().text;
      return s;
    }
    if (kw == "delete") {
      next();
      if (acceptKeyword("each")) {
        auto s = make(Stmt::DeleteEach, pos);
        s->name = expectName("a type name").text;
        return s;
      }
      auto s = make(Stmt::Delete, pos);
      s->value = expression();
      return s;
    }
    if (kw == "insert") {
      next();
      auto s = make(Stmt::Insert, pos);
      s->value = expression();
      if (acceptKeyword("before"))
        s->name = "before";
      else if (acceptKeyword("after"))
        s->name = "after";
      else
        failHere("expected Before or After");
      s->to = expression();
      return s;
    }
    if (kw == "field") fail(pos, "Field only inside a Type");
    if (kReserved.count(kw)) fail(pos, "'" + t.spelling + "' cannot start a statement");
    return nameStatement();
  }

  // An included file is looked for beside the including file, then beside the main program (where
  // programs of several folders keep their shared files).
  void include(const Pos& pos, const std::string& name) {
    std::string path = name;
    for (char& c : path)
      if (c == '\\') c = '/';
    std::vector<std::string> places;
    if (!path.empty() && path[0] == '/') {
      places.push_back(path);
    } else {
      for (int from : {pos.file, mainFile_}) {
        const std::string& base = sources_.file(from).path;
        size_t slash = base.find_last_of('/');
        std::string place = (slash == std::string::npos ? "" : base.substr(0, slash + 1)) + path;
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
      }
    }
    std::string tried;
    for (const std::string& place : places) {
      std::string error;
      bool again = false;
      int file = sources_.load(place, error, again);
      if (file >= 0) {
        if (!again) parseFile(file, program_.main);
        return;
      }
      tried += (tried.empty() ? "" : ", ") + place;
    }
    fail(pos, "cannot open " + name + " (looked for " + tried + ")");
  }

  // name[suffix][.Type][[size]][= init]; Dim: name[suffix][.Type](bounds)
  VarDecl varDecl(bool allowInit, bool allowVector, bool dims) {
    VarDecl d;
    d.pos = cur().pos;
    const Token& name = expectName("a name");
    d.name = name.text;
    d.spelling = name.spelling;
    d.type = suffixType(name.suffix);
    if (acceptOp(".")) {
      if (name.suffix) failHere("a name has one type suffix");
      d.type = {TypeRef::Obj, expectName("a type name").text};
    }
    if (dims) {
      expectOp("(");
      do d.dims.push_back(expression());
      while (acceptOp(","));
      expectOp(")");
      return d;
    }
    if (allowVector && acceptOp("[")) {
      d.vectorSize = expression();
      expectOp("]");
    } else if (atOp("(")) {
      // `Local arr(10)`: refused with the right forms named, then read as the Dim it resembles, so that
      // the uses of the array add no errors.
      diagnostics_.error(cur().pos, "only Dim makes an array: Dim " + d.spelling + "(...) for an array, or " +
                                        d.spelling + "[...] for a vector of fixed size");
      next();
      do d.dims.push_back(expression());
      while (acceptOp(","));
      expectOp(")");
    }
    if (allowInit && acceptOp("=")) d.init = expression();
    return d;
  }

  static TypeRef suffixType(char suffix) {
    if (suffix == '%') return {TypeRef::Int, ""};
    if (suffix == '#') return {TypeRef::Float, ""};
    if (suffix == '$') return {TypeRef::String, ""};
    return {};
  }

  void function() {
    Function f;
    f.pos = cur().pos;
    next();
    header([&] {
      const Token& name = expectName("a function name");
      f.name = name.text;
      f.spelling = name.spelling;
      f.result = suffixType(name.suffix);
      if (acceptOp(".")) f.result = {TypeRef::Obj, expectName("a type name").text};
      expectOp("(");
      if (!atOp(")")) do
          f.params.push_back(varDecl(true, true, false));
        while (acceptOp(","));
      expectOp(")");
      expectStatementEnd();
    });
    inFunction_ = true;
    try {
      block(f.body, {"endfunction"}, f.pos, "End Function");
    } catch (Abandon&) {
      inFunction_ = false;
      throw;
    }
    inFunction_ = false;
    next();
    next();
    // A function whose header was refused still counts when its name was read, so that its calls add
    // no errors of their own.
    if (!f.name.empty()) program_.functions.push_back(std::move(f));
  }

  void typeDecl() {
    TypeDecl t;
    t.pos = cur().pos;
    next();
    const Token& name = expectName("a type name");
    t.name = name.text;
    t.spelling = name.spelling;
    expectStatementEnd();
    for (;;) {
      if (cur().kind == Tok::End) fail(t.pos, "missing End Type");
      if (cur().kind == Tok::Newline) {
        next();
        continue;
      }
      if (terminator() == "endtype") break;
      try {
        if (!acceptKeyword("field")) failHere("expected Field or End Type");
        do t.fields.push_back(varDecl(true, true, false));
        while (acceptOp(","));
        expectStatementEnd();
      } catch (Abandon&) {
        skipLine();
      }
    }
    next();
    next();
    program_.types.push_back(std::move(t));
  }

  StmtPtr ifStatement() {
    Pos pos = cur().pos;
    next();
    auto s = make(Stmt::If, pos);
    const size_t start = i_;
    const bool ok = header([&] {
      s->cond = expression();
      acceptKeyword("then");
    });
    if (!ok) {
      // The condition was refused: a block If is read on to its End If all the same.
      s->cond = placeholder(pos);
      return thenOnLine(start) ? std::move(s) : blockIf(std::move(s));
    }
    if (cur().kind == Tok::Newline && (cur().text.empty() || lineClosesIf())) return blockIf(std::move(s));
    return oneLineIf(std::move(s));
  }
  // True when the line from token `from` has a Then with a statement after it (a one-line If).
  bool thenOnLine(size_t from) const {
    for (size_t j = from; j + 1 < tokens_->size(); ++j) {
      const Token& t = (*tokens_)[j];
      if (t.kind == Tok::End || (t.kind == Tok::Newline && t.text.empty())) return false;
      const Token& n = (*tokens_)[j + 1];
      if (isKeyword(t, "then") && !(n.kind == Tok::Newline && n.text.empty()) && n.kind != Tok::End)
        return true;
    }
    return false;
  }
  // Reads the header of a statement that opens a block. After an error in it (reported), the rest of
  // the line is skipped and the block is read all the same, so that its end still matches and the one
  // mistake gives one error.
  bool header(const std::function<void()>& parse) {
    const int depth = depth_;
    try {
      parse();
      return true;
    } catch (Abandon&) {
      depth_ = depth;
      while (cur().kind != Tok::End && !(cur().kind == Tok::Newline && cur().text.empty())) next();
      return false;
    }
  }
  // Stands in for a part of a refused header.
  static ExprPtr placeholder(const Pos& pos) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::IntLit;
    e->pos = pos;
    return e;
  }
  // One-line form: statements up to ElseIf, Else or the end of the line; an ElseIf opens an If nested
  // in the Else branch, on the same line.
  StmtPtr oneLineIf(StmtPtr s) {
    oneLine(s->body);
    if (atKeyword("elseif")) {
      if (++depth_ > kMaxDepth) failHere("statements nested too deeply");
      auto nested = make(Stmt::If, cur().pos);
      next();
      nested->cond = expression();
      acceptKeyword("then");
      s->elseBody.push_back(oneLineIf(std::move(nested)));
      --depth_;
    } else if (acceptKeyword("else")) {
      oneLine(s->elseBody);
    }
    // `If a Then b : EndIf`: an End If that closes a one-line If on its own line is taken with it.
    if (terminator() == "endif") consumeEndIf();
    return s;
  }
  // A block If written on one line (`If x : a : b : EndIf`): the rest of the line closes as many Ifs as
  // it opens, counting this one.
  bool lineClosesIf() const {
    int open = 1, closed = 0;
    for (size_t j = i_; j < tokens_->size(); ++j) {
      const Token& t = (*tokens_)[j];
      if (t.kind == Tok::End || (t.kind == Tok::Newline && t.text.empty())) break;
      if (t.kind != Tok::Ident) continue;
      const Token& before = (*tokens_)[j - 1];
      const bool joined = before.kind == Tok::Ident && (before.text == "end" || before.text == "else");
      if (t.text == "endif" || (t.text == "if" && before.kind == Tok::Ident && before.text == "end"))
        ++closed;
      else if (t.text == "if" && !joined)
        ++open;
    }
    return closed >= open;
  }
  // The rest of a block If whose condition has been read: its branches up to End If. An ElseIf is an
  // If nested in the Else branch that shares the End If.
  StmtPtr blockIf(StmtPtr s) {
    std::string end = block(s->body, {"elseif", "else", "endif"}, s->pos, "End If");
    if (end == "elseif") {
      if (++elseIfs_ > 5000) failHere("too many ElseIf branches in one If");
      auto nested = make(Stmt::If, cur().pos);
      next();
      if (atKeyword("if")) next();
      nested->cond = expression();
      acceptKeyword("then");
      s->elseBody.push_back(blockIf(std::move(nested)));
      --elseIfs_;
      return s;
    }
    if (end == "else") {
      next();
      block(s->elseBody, {"endif"}, s->pos, "End If");
    }
    consumeEndIf();
    return s;
  }
  void consumeEndIf() {
    if (atKeyword("endif")) return next();
    next();
    next();
  }
  void oneLine(Block& out) {
    if (++depth_ > kMaxDepth) failHere("statements nested too deeply");
    for (;;) {
      while (cur().kind == Tok::Newline && cur().text == ":") next();
      if (cur().kind == Tok::End || (cur().kind == Tok::Newline && cur().text.empty()) || atKeyword("else") ||
          atKeyword("elseif") || terminator() == "endif")
        break;
      StmtPtr st = parseStatement(false);
      if (st) out.push_back(std::move(st));
      expectStatementEnd();
    }
    --depth_;
  }

  StmtPtr forStatement() {
    Pos pos = cur().pos;
    next();
    StmtPtr s = make(Stmt::For, pos);
    const bool ok = header([&] {
      const Token& var = expectName("a loop variable");
      s->target = nameExpr(var);
      expectOp("=");
      if (acceptKeyword("each")) {
        s->kind = Stmt::ForEach;
        s->name = expectName("a type name").text;
      } else {
        s->value = expression();
        expectKeyword("to", "To");
        s->to = expression();
        if (acceptKeyword("step")) s->step = expression();
      }
      expectStatementEnd();
    });
    if (!ok) s->kind = Stmt::For;  // refused: only its block is read on
    for (ExprPtr* part : {&s->target, &s->value, &s->to})
      if (!*part) *part = placeholder(pos);
    if (s->target->kind != Expr::Name) s->target->kind = Expr::Name, s->target->name = "_";
    block(s->body, {"next"}, pos, "Next");
    next();
    if (cur().kind == Tok::Ident && !atKeyword("else")) next();  // Next i
    return s;
  }

  StmtPtr selectStatement() {
    Pos pos = cur().pos;
    next();
    auto s = make(Stmt::Select, pos);
    header([&] {
      s->value = expression();
      expectStatementEnd();
    });
    if (!s->value) s->value = placeholder(pos);
    while (cur().kind == Tok::Newline) next();
    for (;;) {
      std::string t = terminator();
      if (cur().kind == Tok::End) fail(pos, "missing End Select");
      if (t == "endselect") break;
      if (t == "case") {
        Stmt::Case c;
        c.pos = cur().pos;
        next();
        do c.values.push_back(expression());
        while (acceptOp(","));
        block(c.body, {"case", "default", "endselect"}, pos, "End Select");
        s->cases.push_back(std::move(c));
      } else if (t == "default") {
        next();
        s->hasDefault = true;
        block(s->elseBody, {"case", "default", "endselect"}, pos, "End Select");
      } else {
        failHere("expected Case, Default or End Select");
      }
    }
    next();
    next();
    return s;
  }

  ExprPtr nameExpr(const Token& t) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Name;
    e->pos = t.pos;
    e->name = t.text;
    e->spelling = t.spelling;
    e->declared = suffixType(t.suffix);
    if (atOp(".") && ahead(1).kind == Tok::Ident) {
      if (t.suffix) failHere("a name has one type suffix");
      next();
      e->declared = {TypeRef::Obj, expectName("a type name").text};
    }
    return e;
  }

  // Index of the token after the ')' matching the '(' at the current token.
  size_t afterParens() const {
    int level = 0;
    for (size_t j = i_; j < tokens_->size(); ++j) {
      const Token& t = (*tokens_)[j];
      if (t.kind == Tok::Newline || t.kind == Tok::End) return j;
      if (t.kind == Tok::Op && (t.text == "(" || t.text == "[")) ++level;
      if (t.kind == Tok::Op && (t.text == ")" || t.text == "]") && --level == 0) return j + 1;
    }
    return tokens_->size() - 1;
  }

  // A statement that starts with a name: an assignment or a call.
  StmtPtr nameStatement() {
    const Token& t = cur();
    Pos pos = t.pos;
    next();
    ExprPtr head = nameExpr(t);
    if (atOp("=")) {
      next();
      auto s = make(Stmt::Assign, pos);
      s->target = std::move(head);
      s->value = expression();
      return s;
    }
    bool parenCall = false;
    if (atOp("(")) {
      const Token& after = (*tokens_)[afterParens()];
      bool end = after.kind == Tok::Newline || after.kind == Tok::End || isKeyword(after, "else");
      bool more = after.kind == Tok::Op && (after.text == "=" || after.text == "\\" || after.text == "[");
      // A command gives no object and is no array: `DebugLog (First T)\x` passes a field.
      parenCall = end || (more && !commandTable().count(t.text));
    }
    if (parenCall || atOp("\\") || atOp("[")) {
      ExprPtr e = std::move(head);
      if (parenCall) e = callArgs(std::move(e));
      e = postfix(std::move(e));
      if (acceptOp("=")) {
        auto s = make(Stmt::Assign, pos);
        s->target = std::move(e);
        s->value = expression();
        return s;
      }
      if (e->kind != Expr::Call) fail(pos, "expected '=' after the element or field");
      auto s = make(Stmt::CallStmt, pos);
      s->value = std::move(e);
      return s;
    }
    // A call without parentheses: Color 255, 0, 0
    auto call = std::make_unique<Expr>();
    call->kind = Expr::Call;
    call->pos = head->pos;
    call->name = head->name;
    call->spelling = head->spelling;
    call->declared = head->declared;
    if (!atStatementEnd()) do
        call->args.push_back(expression());
      while (acceptOp(","));
    auto s = make(Stmt::CallStmt, pos);
    s->value = measured(std::move(call));
    return s;
  }

  // An assignable place for Read: a name, element or field.
  ExprPtr postfixTarget() {
    const Token& t = expectName("a variable");
    ExprPtr e = nameExpr(t);
    if (atOp("(")) e = callArgs(std::move(e));
    return postfix(std::move(e));
  }

  ExprPtr callArgs(ExprPtr name) {
    auto call = std::make_unique<Expr>();
    call->kind = Expr::Call;
    call->pos = name->pos;
    call->name = name->name;
    call->spelling = name->spelling;
    call->declared = name->declared;
    call->parens = true;
    expectOp("(");
    if (!atOp(")")) do
        call->args.push_back(expression());
      while (acceptOp(","));
    expectOp(")");
    return measured(std::move(call));
  }

  ExprPtr postfix(ExprPtr e) {
    for (;;) {
      if (atOp("\\")) {
        Pos pos = cur().pos;
        next();
        const Token& f = expectName("a field name");
        auto field = std::make_unique<Expr>();
        field->kind = Expr::Field;
        field->pos = pos;
        field->name = f.text;
        field->spelling = f.spelling;
        field->declared = suffixType(f.suffix);
        // `a\nxt.Node`: a type tag that the field's own type must match.
        if (!f.suffix && atOp(".") && ahead(1).kind == Tok::Ident) {
          next();
          field->declared = {TypeRef::Obj, expectName("a type name").text};
        }
        field->args.push_back(std::move(e));
        e = measured(std::move(field));
      } else if (atOp("[")) {
        Pos pos = cur().pos;
        next();
        auto index = std::make_unique<Expr>();
        index->kind = Expr::Index;
        index->pos = pos;
        index->args.push_back(std::move(e));
        index->args.push_back(expression());
        expectOp("]");
        e = measured(std::move(index));
      } else {
        return e;
      }
    }
  }

  // --- expressions, lowest precedence first ---
  ExprPtr expression() {
    if (++depth_ > kMaxDepth) failHere("expression nested too deeply");
    ExprPtr e = logical();
    --depth_;
    return e;
  }
  // An expression whose arguments are complete: its height, refused past kMaxHeight.
  ExprPtr measured(ExprPtr e) {
    for (const ExprPtr& a : e->args) e->height = std::max(e->height, a->height + 1);
    if (e->height > kMaxHeight) fail(e->pos, "expression too long or nested too deeply");
    return e;
  }
  ExprPtr binary(ExprPtr left, const Token& op, ExprPtr right) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Binary;
    e->pos = op.pos;
    e->op = op.text;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return measured(std::move(e));
  }
  ExprPtr level(const std::set<std::string>& ops, bool keywords, const std::function<ExprPtr()>& inner) {
    ExprPtr e = inner();
    for (;;) {
      const Token& t = cur();
      bool match = (keywords ? t.kind == Tok::Ident : t.kind == Tok::Op) && ops.count(t.text);
      if (!match) return e;
      next();
      e = binary(std::move(e), t, inner());
    }
  }
  ExprPtr logical() {
    return level({"and", "or", "xor"}, true, [&] { return negation(); });
  }
  // Not takes the whole comparison after it: `Not a = b` is `Not (a = b)`, `Not a And b` is
  // `(Not a) And b`. Written after an operator (`x + Not y`) it takes the same.
  ExprPtr negation() {
    if (!atKeyword("not")) return comparison();
    return prefix(Expr::Unary, [&] { return negation(); });
  }
  // The prefix operator at the current token applied to what `operand` reads: a Unary node, or for
  // the conversions written without parentheses, a Call.
  ExprPtr prefix(Expr::Kind kind, const std::function<ExprPtr()>& operand) {
    const Token& t = cur();
    if (++depth_ > kMaxDepth) failHere("expression nested too deeply");
    next();
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = t.pos;
    e->op = e->name = t.text;
    e->spelling = t.spelling;
    e->parens = kind == Expr::Call;
    e->args.push_back(operand());
    --depth_;
    return measured(std::move(e));
  }
  ExprPtr comparison() {
    return level({"=", "<>", "<", ">", "<=", ">="}, false, [&] { return additive(); });
  }
  ExprPtr additive() {
    return level({"+", "-"}, false, [&] { return multiplicative(); });
  }
  ExprPtr multiplicative() {
    ExprPtr e = unary();
    for (;;) {
      const Token& t = cur();
      bool match = (t.kind == Tok::Op && (t.text == "*" || t.text == "/")) ||
                   (t.kind == Tok::Ident &&
                    (t.text == "mod" || t.text == "shl" || t.text == "shr" || t.text == "sar"));
      if (!match) return e;
      next();
      e = binary(std::move(e), t, unary());
    }
  }
  // True when `t` can begin a value that follows a name without an operator between.
  bool startsValue(const Token& t) const {
    if (t.kind == Tok::Int || t.kind == Tok::Float || t.kind == Tok::String) return true;
    if (t.kind != Tok::Ident) return false;
    static const std::set<std::string> values = {"true",  "false", "pi",    "null",   "new",
                                                 "first", "last",  "after", "before", "object"};
    return !kReserved.count(t.text) || values.count(t.text);
  }
  ExprPtr unary() {
    const Token& t = cur();
    const Token& n = ahead(1);
    // `Float x`, `Int x`, `Str x` without parentheses bind like a sign: `Float a / b` is `Float(a) / b`.
    const bool conversion = (t.text == "float" && (!t.suffix || t.suffix == '#')) ||
                            (t.text == "int" && (!t.suffix || t.suffix == '%')) ||
                            (t.text == "str" && (!t.suffix || t.suffix == '$'));
    if (t.kind == Tok::Ident && conversion &&
        (startsValue(n) || (n.kind == Tok::Op && (n.text == "-" || n.text == "~"))))
      return prefix(Expr::Call, [&] { return unary(); });
    if (atKeyword("not")) return negation();
    bool isUnary = t.kind == Tok::Op && (t.text == "-" || t.text == "+" || t.text == "~");
    if (!isUnary) return power();
    return prefix(Expr::Unary, [&] { return unary(); });
  }
  ExprPtr power() {
    ExprPtr e = primary();
    while (atOp("^")) {
      const Token& t = cur();
      next();
      e = binary(std::move(e), t, primary());
    }
    return e;
  }

  ExprPtr literal(Expr::Kind kind, const Token& t) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = t.pos;
    e->intValue = t.intValue;
    e->floatValue = t.floatValue;
    e->text = t.text;
    return e;
  }

  ExprPtr primary() {
    const Token& t = cur();
    switch (t.kind) {
      case Tok::Int:
        next();
        return literal(Expr::IntLit, t);
      case Tok::Float:
        next();
        return literal(Expr::FloatLit, t);
      case Tok::String:
        next();
        return literal(Expr::StrLit, t);
      case Tok::Op:
        if (t.text == "(") {
          next();
          ExprPtr e = expression();
          expectOp(")");
          return postfix(std::move(e));
        }
        if (t.text == "-" || t.text == "+" || t.text == "~") return unary();
        failHere("expected a value");
      case Tok::Ident:
        break;
      default:
        failHere("expected a value");
    }
    const std::string& kw = t.text;
    if (kw == "true" || kw == "false") {
      next();
      auto e = literal(Expr::IntLit, t);
      e->intValue = kw == "true";
      return e;
    }
    if (kw == "pi") {
      next();
      auto e = literal(Expr::FloatLit, t);
      e->floatValue = 3.14159265358979f;
      return e;
    }
    if (kw == "null") return next(), literal(Expr::NullLit, t);
    if (kw == "not") return negation();
    if (kw == "new" || kw == "first" || kw == "last") {
      next();
      auto e = literal(kw == "new" ? Expr::New : kw == "first" ? Expr::First : Expr::Last, t);
      e->typeName = expectName("a type name").text;
      return postfix(std::move(e));
    }
    if (kw == "after" || kw == "before") {
      next();
      auto e = literal(kw == "after" ? Expr::After : Expr::Before, t);
      if (acceptOp("(")) {
        // After(a)\x is the field of the object after a.
        e->args.push_back(expression());
        expectOp(")");
      } else {
        e->args.push_back(unary());
      }
      return postfix(measured(std::move(e)));
    }
    if (kw == "object") {
      next();
      expectOp(".");
      auto e = literal(Expr::ObjectCast, t);
      e->typeName = expectName("a type name").text;
      expectOp("(");
      e->args.push_back(expression());
      expectOp(")");
      return postfix(measured(std::move(e)));
    }
    if (kReserved.count(kw)) failHere("unexpected '" + t.spelling + "'");
    next();
    ExprPtr e = nameExpr(t);
    if (atOp("("))
      e = callArgs(std::move(e));
    else if (!t.suffix && startsValue(cur()))
      argumentsWithoutParentheses(t);
    return postfix(std::move(e));
  }
  // `If KeyHit 1 Then`: a command that gives a value takes its arguments in parentheses in an
  // expression. Without them the name reads as a variable and the argument is left over.
  void argumentsWithoutParentheses(const Token& name) {
    auto c = commandTable().find(name.text);
    if (c == commandTable().end() || !c->second.result || c->second.params.empty()) return;
    std::string shown = tokenText(cur());
    if (shown[0] == '\'') shown = shown.substr(1, shown.size() - 2);
    fail(name.pos, "'" + name.spelling +
                       "' gives a value: in an expression its arguments go in parentheses, " +
                       c->second.spelling + "(" + shown + ")");
  }

  Sources& sources_;
  Diagnostics& diagnostics_;
  Program program_;
  const std::vector<Token>* tokens_ = nullptr;
  size_t i_ = 0;
  int depth_ = 0;
  int includeDepth_ = 0;
  int mainFile_ = 0;
  int elseIfs_ = 0;
  bool inFunction_ = false;
};

}  // namespace

Program parse(Sources& sources, int mainFile, Diagnostics& diagnostics) {
  return Parser(sources, diagnostics).run(mainFile);
}

const std::set<std::string>& reservedWords() { return kReserved; }

}  // namespace basic
