// The program index: declarations come from the syntax tree, mentions from the tokens of every file
// (the tree keeps the place of a statement, not of each name in it).
#include "tools/krandle/program_index.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

#include "compiler/codegen.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "files/path_resolve.h"

namespace lsp {

// Gives the resolved path when realpath fails, for example for a file that does not exist yet.
// realpath with a null buffer allocates its result, so the copy is taken before std::free releases
// it.
std::string canonicalPath(const std::string& path) {
  std::string found = resolvePath(path);
  char* real = realpath(found.c_str(), nullptr);
  if (!real) return found;
  std::string result(real);
  std::free(real);
  return result;
}

namespace {

using basic::Tok;
using basic::Token;

// The suffix of a declaration; `typeSpelling` gives a custom type's name as its Type wrote it.
std::string suffixOf(const basic::TypeRef& t, const std::map<std::string, std::string>& typeSpelling = {}) {
  // For example, an Obj type named "player" with typeSpelling {"player" -> "Player"} gives
  // ".Player", and ".player" without the map. Kinds not listed here give no suffix.
  switch (t.kind) {
    case basic::TypeRef::Int:
      return "%";
    case basic::TypeRef::Float:
      return "#";
    case basic::TypeRef::String:
      return "$";
    case basic::TypeRef::Obj: {
      auto it = typeSpelling.find(t.typeName);
      return "." + (it == typeSpelling.end() ? t.typeName : it->second);
    }
    default:
      return "";
  }
}

}  // namespace

// Fills a ProgramIndex in two passes: declarations from the tree, then mentions from the tokens.
class IndexBuilder {
 public:
  // The builder writes straight into `index` through a reference, so the index must outlive it.
  // declarations() must run before mentions(), because scan() looks tokens up in the place maps
  // that declarations() fills, and resolve() needs byName_ and scoped_.
  explicit IndexBuilder(ProgramIndex& index) : ix_(index) {}

  void declarations(const basic::Program& program) {
    // Every type's spelling is collected first, so a field or function can show a type that is
    // declared later in the program.
    for (const basic::TypeDecl& t : program.types) typeSpelling_[t.name] = t.spelling;
    for (const basic::TypeDecl& t : program.types) {
      // The tree's position here is the Type keyword's, so `at` points at the keyword until scan()
      // finds the name token and moves it there.
      int type = add(SymbolKind::Type, t.name, t.spelling, t.pos, "Type " + t.spelling);
      typeKeyword_[key(t.pos)] = type;
      for (const basic::VarDecl& f : t.fields) {
        // Fields get no scope and stay out of byName_. They are reached only through fields_ under
        // their owning type.
        int field = addVar(SymbolKind::Field, f, "Field ", -1);
        ix_.symbols_[field].owner = type;
        ix_.fields_[type].push_back(field);
      }
    }
    for (const basic::Function& f : program.functions) {
      // The detail starts empty and is finished below. For Move with a Float result and Float
      // params dx and dy = 0, it ends as "Function Move#(dx#, dy# = 0)".
      int fn = add(SymbolKind::Function, f.name, f.spelling, f.pos, "");
      functionKeyword_[key(f.pos)] = fn;
      ix_.symbols_[fn].typeName = f.result.kind == basic::TypeRef::Obj ? f.result.typeName : "";
      std::string detail = "Function " + f.spelling + suffixOf(f.result, typeSpelling_) + "(";
      for (size_t i = 0; i < f.params.size(); ++i) {
        const basic::VarDecl& p = f.params[i];
        // Parameters are scoped to `fn`, which puts them in scoped_ under (fn, name).
        addVar(SymbolKind::Param, p, "", fn);
        std::string param = p.spelling + suffixOf(p.type, typeSpelling_);
        if (p.init) param += " = " + defaultText(p);
        detail += (i ? ", " : "") + param;
        ix_.symbols_[fn].parameters.push_back(std::move(param));
      }
      ix_.symbols_[fn].detail = detail + ")";
      // A function body is walked with its own index, so its Local declarations become locals. The
      // main program is walked with -1, so its Locals become program-wide Globals.
      block(f.body, fn);
    }
    block(program.main, -1);
  }

  // Every identifier token of every file, classified by the tokens around it.
  void mentions() {
    for (int file = 0; file < ix_.sources_->count(); ++file) {
      // The compiler run in build() has already reported lexing errors, so these diagnostics are
      // thrown away.
      basic::Diagnostics ignored(*ix_.sources_);
      std::vector<Token> tokens = basic::lex(*ix_.sources_, file, ignored);
      scan(tokens, file);
    }
    // occurrenceAt's binary search depends on this place order. Duplicates at one place keep no
    // particular order, because std::sort is not stable.
    std::sort(ix_.occurrences_.begin(), ix_.occurrences_.end(), [](const Occurrence& a, const Occurrence& b) {
      return std::tie(a.at.file, a.at.line, a.at.column) < std::tie(b.at.file, b.at.line, b.at.column);
    });
  }

 private:
  using Key = std::tuple<int, int, int>;
  static Key key(const basic::Pos& p) { return {p.file, p.line, p.column}; }

  int add(SymbolKind kind, const std::string& name, const std::string& spelling, const basic::Pos& pos,
          std::string detail) {
    Symbol s;
    s.kind = kind;
    s.name = name;
    s.spelling = spelling;
    s.at = {pos.file, pos.line, pos.column, static_cast<int>(spelling.size())};
    s.detail = std::move(detail);
    ix_.symbols_.push_back(std::move(s));
    int index = static_cast<int>(ix_.symbols_.size()) - 1;
    // Labels get their own map. Locals, parameters and fields stay out of byName_, which is a
    // multimap and so keeps every same-named global declaration. For labels_, emplace keeps the
    // first label of a name.
    if (kind == SymbolKind::Label)
      ix_.labels_.emplace(name, index);
    else if (kind != SymbolKind::Local && kind != SymbolKind::Param && kind != SymbolKind::Field)
      ix_.byName_.emplace(name, index);
    return index;
  }

  static std::string defaultText(const basic::VarDecl& d) {
    // Only called when `d.init` is set. It renders the default the way a person would write it.
    const basic::Expr& e = *d.init;
    switch (e.kind) {
      case basic::Expr::IntLit:
        return std::to_string(e.intValue);
      case basic::Expr::FloatLit: {
        // std::to_string(1.5) gives "1.500000", which is trimmed to "1.5". 2.0 becomes "2.0",
        // because one zero is kept after the point.
        std::string s = std::to_string(e.floatValue);
        while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        return s;
      }
      case basic::Expr::StrLit:
        return "\"" + e.text + "\"";
      case basic::Expr::NullLit:
        return "Null";
      case basic::Expr::Unary:
        // A negated integer literal shows as "-3". Any other unary expression falls through to the
        // expression's own spelling, or "..." when there is none.
        if (e.op == "-" && e.args[0]->kind == basic::Expr::IntLit)
          return "-" + std::to_string(e.args[0]->intValue);
        [[fallthrough]];
      default:
        return e.spelling.empty() ? "..." : e.spelling;
    }
  }

  int addVar(SymbolKind kind, const basic::VarDecl& d, const std::string& lead, int scope) {
    std::string detail = lead + d.spelling + suffixOf(d.type, typeSpelling_);
    if (!d.dims.empty()) detail += "(" + std::string(d.dims.size() * 2 - 1, ',') + ")";
    if (d.vectorSize) detail += "[]";
    // Only constants show their value. Other initialisers are left out of the detail.
    if (d.init && kind == SymbolKind::Const) detail += " = " + defaultText(d);
    int index = add(kind, d.name, d.spelling, d.pos, detail);
    Symbol& s = ix_.symbols_[index];
    s.scope = scope;
    s.typeName = d.type.kind == basic::TypeRef::Obj ? d.type.typeName : "";
    if (kind == SymbolKind::Local || kind == SymbolKind::Param)
      ix_.scoped_.emplace(std::make_pair(scope, d.name), index);
    // scan() finds this place again in the tokens and marks the name there as a declaration.
    declared_[key(d.pos)] = index;
    return index;
  }

  // Declarations inside statements: Global, Local, Const, Dim and labels, at any depth.
  void block(const basic::Block& stmts, int fn) {
    // The walk recurses into bodies, else branches and case bodies, so a declaration nested in any
    // block is indexed.
    for (const basic::StmtPtr& s : stmts) {
      switch (s->kind) {
        case basic::Stmt::GlobalDecl:
          for (const auto& d : s->decls) addVar(SymbolKind::Global, d, "Global ", -1);
          break;
        case basic::Stmt::LocalDecl:
          for (const auto& d : s->decls)
            addVar(fn >= 0 ? SymbolKind::Local : SymbolKind::Global, d, "Local ", fn);
          break;
        case basic::Stmt::ConstDecl:
          for (const auto& d : s->decls) addVar(SymbolKind::Const, d, "Const ", -1);
          break;
        case basic::Stmt::Dim:
          for (const auto& d : s->decls) addVar(SymbolKind::Array, d, "Dim ", -1);
          break;
        case basic::Stmt::Label: {
          // The label's detail is ".name", and labelDot_ is keyed on the place of the label's '.'.
          int label = add(SymbolKind::Label, s->name, s->name, s->pos, "." + s->name);
          labelDot_[key(s->pos)] = label;
          break;
        }
        default:
          break;
      }
      block(s->body, fn);
      block(s->elseBody, fn);
      for (const auto& c : s->cases) block(c.body, fn);
    }
  }

  static bool isKeyword(const Token& t, const char* word) { return t.kind == Tok::Ident && t.text == word; }
  static bool isOp(const Token& t, const char* op) { return t.kind == Tok::Op && t.text == op; }

  void mention(const Token& t, int symbol, bool declaration) {
    // An unresolved name (-1) is left out of the occurrences altogether.
    if (symbol < 0) return;
    ix_.occurrences_.push_back(
        {{t.pos.file, t.pos.line, t.pos.column, static_cast<int>(t.spelling.size())}, symbol, declaration});
  }
  void declare(const Token& t, int symbol) {
    if (symbol < 0) return;
    // The tree's positions are those of keywords or dots, so a symbol's `at` is moved here onto
    // its actual name token.
    ix_.symbols_[symbol].at = {t.pos.file, t.pos.line, t.pos.column, static_cast<int>(t.spelling.size())};
    mention(t, symbol, true);
  }

  int labelNamed(const std::string& name) const {
    auto it = ix_.labels_.find(name);
    return it == ix_.labels_.end() ? -1 : it->second;
  }

  // The custom type of the value that ends at token `end` (a variable, a field, an array element or a
  // call), or "" where it cannot be told.
  std::string typeBefore(const std::vector<Token>& tokens, size_t end, int file, int line,
                         int depth = 0) const {
    // The depth limit ends the recursion on very long chains of fields, indexes or brackets.
    if (depth > 32) return "";
    const Token& t = tokens[end];
    if (isOp(t, ")") || isOp(t, "]")) {
      int level = 0;
      // The loop walks back to the bracket that opens this one, counting nesting. For `list(3)\x`,
      // ending at ')', it stops at '(' and resolves "list" as a call, which favours an array or
      // function. The search gives up at a newline, so it never crosses a statement.
      for (size_t j = end + 1; j-- > 0;) {
        if (isOp(tokens[j], ")") || isOp(tokens[j], "]")) ++level;
        if ((isOp(tokens[j], "(") || isOp(tokens[j], "[")) && --level == 0) {
          if (j == 0) return "";
          if (isOp(tokens[j], "[")) return typeBefore(tokens, j - 1, file, line, depth + 1);
          if (tokens[j - 1].kind != Tok::Ident) return "";
          if (j >= 2 && isOp(tokens[j - 2], ".")) return tokens[j - 1].text;  // Object.Type(handle)
          int s = ix_.resolve(tokens[j - 1].text, file, line, true);
          return s >= 0 ? ix_.symbols_[s].typeName : "";
        }
        if (tokens[j].kind == Tok::Newline) return "";
      }
      return "";
    }
    if (t.kind != Tok::Ident) return "";
    // After New, First or Last, the identifier is itself a type name.
    if (end >= 1 && (isKeyword(tokens[end - 1], "new") || isKeyword(tokens[end - 1], "first") ||
                     isKeyword(tokens[end - 1], "last")))
      return t.text;
    if (end >= 2 && isOp(tokens[end - 1], "\\")) {
      // A field chain is resolved from the left. For `p\pos\x`, the owner of `pos` is p's type,
      // and the result is the typeName of that type's field `pos`.
      std::string owner = typeBefore(tokens, end - 2, file, line, depth + 1);
      int field = fieldOf(owner, t.text);
      return field >= 0 ? ix_.symbols_[field].typeName : "";
    }
    int s = ix_.resolve(t.text, file, line, false);
    return s >= 0 ? ix_.symbols_[s].typeName : "";
  }

  int fieldOf(const std::string& typeName, const std::string& field) const {
    // An unknown type gives -1, and fieldsOf(-1) is empty.
    int type = ix_.typeNamed(typeName);
    for (int f : ix_.fieldsOf(type))
      if (ix_.symbols_[f].name == field) return f;
    // The type is unknown here: a field name that only one type has still names that field.
    int only = -1;
    // The unique-name fallback runs only when the type is unknown. A known type that lacks the
    // field gives -1.
    if (type < 0)
      for (const auto& [owner, fields] : ix_.fields_)
        for (int f : fields)
          if (ix_.symbols_[f].name == field) {
            if (only >= 0) return -1;
            only = f;
          }
    return only;
  }

  void scan(const std::vector<Token>& tokens, int file) {
    const auto& reserved = basic::reservedWords();
    // openFunction is the function whose end has not been seen yet. Its span stays open with
    // lastLine INT_MAX, so resolve() during this scan already counts the lines that follow as
    // inside it.
    int openFunction = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
      const Token* prev2 = i > 1 ? &tokens[i - 2] : nullptr;
      // A statement starts at the first token, after a newline, or after Then or Else.
      const bool statementStart =
          !prev || prev->kind == Tok::Newline || isKeyword(*prev, "then") || isKeyword(*prev, "else");
      if (isOp(t, ".") && statementStart) {
        // A '.' at a statement start is a label only when the tree placed a label at exactly this
        // token. Any other '.' there is skipped.
        if (auto it = labelDot_.find(key(t.pos)); it != labelDot_.end() && i + 1 < tokens.size())
          declare(tokens[i + 1], it->second);
        continue;
      }
      if (t.kind != Tok::Ident) continue;
      // A function is matched to the tree by the place of its keyword. ++i skips the name token,
      // which is declared here.
      if (statementStart && t.text == "function") {
        auto it = functionKeyword_.find(key(t.pos));
        if (it != functionKeyword_.end() && i + 1 < tokens.size()) {
          openFunction = it->second;
          ix_.functions_.push_back({openFunction, file, t.pos.line, INT_MAX});
          declare(tokens[i + 1], openFunction);
          ++i;
        }
        continue;
      }
      if (statementStart && t.text == "type") {
        if (auto it = typeKeyword_.find(key(t.pos)); it != typeKeyword_.end() && i + 1 < tokens.size()) {
          declare(tokens[i + 1], it->second);
          ++i;
        }
        continue;
      }
      // Both "EndFunction" and "End Function" close the open function.
      if (statementStart && (t.text == "endfunction" || (t.text == "end" && i + 1 < tokens.size() &&
                                                         isKeyword(tokens[i + 1], "function")))) {
        if (openFunction >= 0) ix_.functions_.back().lastLine = t.pos.line;
        openFunction = -1;
        continue;
      }
      // A jump target may be written with or without a leading '.', as in `Goto .x` or `Goto x`,
      // so the keyword is looked for one or two tokens back.
      const Token* jump = prev && isOp(*prev, ".") ? prev2 : prev;
      if (jump && (isKeyword(*jump, "goto") || isKeyword(*jump, "gosub") || isKeyword(*jump, "restore"))) {
        mention(t, labelNamed(t.text), false);
        continue;
      }
      // A name after '.', New, First, Last or Each is taken as a type name, or as no mention when
      // no such type exists.
      if (prev && (isOp(*prev, ".") || isKeyword(*prev, "new") || isKeyword(*prev, "first") ||
                   isKeyword(*prev, "last") || isKeyword(*prev, "each"))) {
        mention(t, ix_.typeNamed(t.text), false);
        continue;
      }
      if (auto it = declared_.find(key(t.pos)); it != declared_.end()) {
        mention(t, it->second, true);
        continue;
      }
      // Reserved words are skipped only after the declaration check, so a declared name at its own
      // place is still recorded.
      if (reserved.count(t.text)) continue;
      if (prev && isOp(*prev, "\\")) {
        mention(t, fieldOf(i >= 2 ? typeBefore(tokens, i - 2, file, t.pos.line) : "", t.text), false);
        continue;
      }
      // At the last token, `after` is the token itself, which is not an operator.
      const Token& after = i + 1 < tokens.size() ? tokens[i + 1] : t;
      // A name counts as a call when '(' follows it, or when it starts a statement that is not an
      // assignment, field, index or type access. For example, `Move 1, 2` is a call, and `x = 1`
      // is not.
      const bool call = isOp(after, "(") || (statementStart && !isOp(after, "=") && !isOp(after, "\\") &&
                                             !isOp(after, "[") && !isOp(after, "."));
      mention(t, ix_.resolve(t.text, file, t.pos.line, call), false);
    }
  }

  ProgramIndex& ix_;
  std::map<std::string, std::string> typeSpelling_;  // custom types' names as declared, by lower case
  std::map<Key, int> declared_;                      // VarDecl name places
  std::map<Key, int> functionKeyword_;               // "Function" keyword places
  std::map<Key, int> typeKeyword_;                   // "Type" keyword places
  std::map<Key, int> labelDot_;                      // the '.' of each label
};

std::unique_ptr<ProgramIndex> ProgramIndex::build(const std::string& mainPath,
                                                  const std::map<std::string, std::string>& unsaved) {
  auto index = std::make_unique<ProgramIndex>();
  index->sources_ = std::make_unique<basic::Sources>();
  // The overlay is set before any file loads, so unsaved texts are used in place of the files on
  // disk.
  index->sources_->setOverlay(unsaved);
  basic::Diagnostics diagnostics(*index->sources_);
  std::string error;
  bool again = false;
  int mainFile = index->sources_->load(mainPath, error, again);
  // When the main file cannot be loaded, the index holds only this diagnostic, at file -1, and no
  // symbols.
  if (mainFile < 0) {
    index->diagnostics_.push_back({{-1, 1, 1}, true, error});
    return index;
  }
  basic::Program program = basic::parse(*index->sources_, mainFile, diagnostics);
  // Name and type resolution happen as the back end writes C; the text itself is not needed.
  basic::generateC(program, *index->sources_, diagnostics, basic::CodegenOptions{});
  index->diagnostics_ = diagnostics.list();
  // canonical_ is filled in file-index order, which is what fileOf's linear search relies on.
  for (int f = 0; f < index->sources_->count(); ++f)
    index->canonical_.push_back(canonicalPath(index->sources_->file(f).path));
  IndexBuilder builder(*index);
  builder.declarations(program);
  builder.mentions();
  return index;
}

int ProgramIndex::fileOf(const std::string& canonicalPath) const {
  for (size_t i = 0; i < canonical_.size(); ++i)
    if (canonical_[i] == canonicalPath) return static_cast<int>(i);
  return -1;
}

const Occurrence* ProgramIndex::occurrenceAt(int file, int line, int column) const {
  // upper_bound finds the first occurrence after the cursor, and the step back gives the last one
  // that starts at or before it. A name at column 5 with length 3 covers columns 5 to 8, so a
  // cursor just past the end still hits it.
  auto it = std::upper_bound(occurrences_.begin(), occurrences_.end(), std::make_tuple(file, line, column),
                             [](const std::tuple<int, int, int>& k, const Occurrence& o) {
                               return k < std::tie(o.at.file, o.at.line, o.at.column);
                             });
  if (it == occurrences_.begin()) return nullptr;
  --it;
  if (it->at.file == file && it->at.line == line && column <= it->at.column + it->at.length) return &*it;
  return nullptr;
}

int ProgramIndex::functionAt(int file, int line) const {
  // The latest function that starts before the line (they are in file and line order): one left
  // open by a mistake ends at the next.
  auto it = std::upper_bound(functions_.begin(), functions_.end(), std::make_pair(file, line),
                             [](const std::pair<int, int>& k, const FunctionSpan& f) {
                               return k < std::make_pair(f.file, f.firstLine);
                             });
  if (it == functions_.begin()) return -1;
  --it;
  // A function never closed keeps INT_MAX as its last line, so it covers the rest of its file.
  return it->file == file && line <= it->lastLine ? it->symbol : -1;
}

int ProgramIndex::resolve(const std::string& name, int file, int line, bool call) const {
  int fn = functionAt(file, line);
  // Locals and parameters win only for plain names. A call always looks program-wide.
  if (fn >= 0 && !call)
    if (auto it = scoped_.find({fn, name}); it != scoped_.end()) return it->second;
  // Types are skipped. The first symbol whose kind fits `call` wins, otherwise the first non-type
  // found. For example, when a name is both a function and a global, a call gets the function and
  // a plain use gets the global.
  auto [first, last] = byName_.equal_range(name);
  int best = -1;
  for (auto it = first; it != last; ++it) {
    const Symbol& s = symbols_[it->second];
    if (s.kind == SymbolKind::Type) continue;
    // A call means a function or an array; a plain name a variable or constant.
    bool callable = s.kind == SymbolKind::Function || s.kind == SymbolKind::Array;
    if (callable == call) return it->second;
    if (best < 0) best = it->second;
  }
  return best;
}

std::vector<const Occurrence*> ProgramIndex::mentions(int symbol) const {
  std::vector<const Occurrence*> result;
  for (const Occurrence& o : occurrences_)
    if (o.symbol == symbol) result.push_back(&o);
  // stable_partition moves declarations to the front and keeps file and line order within each
  // group.
  std::stable_partition(result.begin(), result.end(), [](const Occurrence* o) { return o->declaration; });
  return result;
}

std::vector<int> ProgramIndex::fieldsOf(int typeSymbol) const {
  auto it = fields_.find(typeSymbol);
  // Returns a copy of the field list, which is empty for a symbol with no fields and for -1.
  return it == fields_.end() ? std::vector<int>() : it->second;
}

int ProgramIndex::typeNamed(const std::string& name) const {
  // Returns the first Type among the symbols of that name in byName_. Functions and variables of
  // the same name are passed over.
  auto [first, last] = byName_.equal_range(name);
  for (auto it = first; it != last; ++it)
    if (symbols_[it->second].kind == SymbolKind::Type) return it->second;
  return -1;
}

}  // namespace lsp
