// Index checks that a For loop's bounds prove (see proven_indexes.h).
#include "compiler/proven_indexes.h"

#include <algorithm>
#include <cctype>

namespace basic {

namespace {

// The cast to unsigned char keeps negative char values out of std::isalnum.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// True when no call anywhere in the expression tree names a program function or FreeBank; a null
// expression counts as keeping.
bool exprKeeps(const Expr* e, const std::function<bool(const std::string&)>& isFunction) {
  if (!e) return true;
  // FreeBank can take away a bank, so any bank handle the body uses would no longer be proven.
  if (e->kind == Expr::Call && (isFunction(e->name) || e->name == "freebank")) return false;
  return std::all_of(e->args.begin(), e->args.end(),
                     [&](const ExprPtr& a) { return exprKeeps(a.get(), isFunction); });
}

// Only a bare variable target counts as a write of `name`; an element target such as x(i) does not
// match.
bool writesName(const Expr* target, const std::string& name) {
  return target && target->kind == Expr::Name && target->name == name;
}

// The end of the C string literal that starts at `at` (just past its closing quote). The generated C
// writes every quote and backslash inside a literal as an octal escape, so the next quote closes it.
size_t literalEnd(const std::string& c, size_t at) {
  // An unclosed literal runs to the end of the text, so scanning stops there.
  size_t close = c.find('"', at + 1);
  return close == std::string::npos ? c.size() : close + 1;
}

// Replaces every whole identifier `from` outside string literals in `text` by `to`.
void renameIdent(std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t copied = 0;
  // Identifiers are consumed as whole runs, so renaming "l1" in "goto l10;" leaves "l10" alone
  // because the run has three characters, not two.
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '"') {
      at = literalEnd(text, at);
    } else if (isIdentChar(text[at])) {
      size_t end = at;
      while (end < text.size() && isIdentChar(text[end])) ++end;
      // Together these require the whole run to equal `from`, not merely to start with it.
      if (text.compare(at, end - at, from) == 0 && end - at == from.size()) {
        // `copied` marks where unmoved text begins; unchanged stretches are appended only when a
        // match or the end is reached.
        out.append(text, copied, at - copied);
        out += to;
        copied = end;
      }
      at = end;
    } else {
      ++at;
    }
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

// The labels that lines of `c` define ("name:;" on a line of its own).
std::vector<std::string> definedLabels(const std::string& c) {
  std::vector<std::string> labels;
  for (size_t start = 0; start < c.size();) {
    size_t end = c.find('\n', start);
    if (end == std::string::npos) end = c.size();
    std::string line = c.substr(start, end - start);
    // Length above two guarantees a non-empty name; "again:;" yields "again", while an indented "
    // again:;" fails because spaces are not identifier characters.
    if (line.size() > 2 && line.compare(line.size() - 2, 2, ":;") == 0 &&
        std::all_of(line.begin(), line.end() - 2, isIdentChar))
      labels.push_back(line.substr(0, line.size() - 2));
    start = end + 1;
  }
  return labels;
}

// The length of a run of characters at `at` for which `accept` holds.
template <class Accept>
size_t runOf(const std::string& c, size_t at, Accept accept) {
  size_t n = 0;
  while (at + n < c.size() && accept(c[at + n])) ++n;
  return n;
}

// Records the first argument of each Peek or Poke when it is a plain variable, once each, in order
// of first appearance, and descends into arguments to find nested accesses.
void collectBankHandles(const Expr* e, std::vector<std::string>& out) {
  if (!e) return;
  if (e->kind == Expr::Call && isBankAccess(e->name) && !e->args.empty() && e->args[0]->kind == Expr::Name &&
      std::find(out.begin(), out.end(), e->args[0]->name) == out.end())
    out.push_back(e->args[0]->name);
  for (const ExprPtr& a : e->args) collectBankHandles(a.get(), out);
}

// Visits the same expression slots and nested blocks (case bodies, body, elseBody) for every
// statement.
void collectBankHandles(const Block& body, std::vector<std::string>& out) {
  for (const StmtPtr& s : body) {
    for (const Expr* e : {s->target.get(), s->value.get(), s->to.get(), s->step.get(), s->cond.get()})
      collectBankHandles(e, out);
    for (const ExprPtr& item : s->items) collectBankHandles(item.get(), out);
    for (const Stmt::Case& c : s->cases) {
      for (const ExprPtr& v : c.values) collectBankHandles(v.get(), out);
      collectBankHandles(c.body, out);
    }
    collectBankHandles(s->body, out);
    collectBankHandles(s->elseBody, out);
  }
}

}  // namespace

// Exact, case-sensitive match against the eight Peek and Poke names.
bool isBankAccess(const std::string& command) {
  for (const char* name :
       {"peekbyte", "peekshort", "peekint", "peekfloat", "pokebyte", "pokeshort", "pokeint", "pokefloat"})
    if (command == name) return true;
  return false;
}

std::vector<std::string> bankHandlesIn(const Block& body) {
  std::vector<std::string> handles;
  collectBankHandles(body, handles);
  return handles;
}

// Any single failing statement makes the whole result false; an empty body returns true.
bool loopBodyKeeps(const Block& body, const std::string& name,
                   const std::function<bool(const std::string&)>& isFunction) {
  for (const StmtPtr& s : body) {
    switch (s->kind) {
      // These kinds fail whatever their operands are.
      case Stmt::Goto:
      case Stmt::Gosub:
      case Stmt::Label:
      case Stmt::Dim:
      case Stmt::Stop:
      case Stmt::Data:
        return false;
      case Stmt::Assign:
      case Stmt::For:
      case Stmt::ForEach:
        // A nested For or ForEach that reuses `name` as its counter also counts as a write.
        if (writesName(s->target.get(), name)) return false;
        break;
      case Stmt::Read:
        for (const ExprPtr& item : s->items)
          if (writesName(item.get(), name)) return false;
        break;
      case Stmt::GlobalDecl:
      case Stmt::LocalDecl:
        for (const VarDecl& d : s->decls)
          if (d.name == name) return false;
        break;
      default:
        break;
    }
    // Operand checks run for every statement kind, including those with no case in the switch.
    for (const Expr* e : {s->target.get(), s->value.get(), s->to.get(), s->step.get(), s->cond.get()})
      if (!exprKeeps(e, isFunction)) return false;
    for (const ExprPtr& item : s->items)
      if (!exprKeeps(item.get(), isFunction)) return false;
    for (const VarDecl& d : s->decls) {
      if (!exprKeeps(d.init.get(), isFunction) || !exprKeeps(d.vectorSize.get(), isFunction)) return false;
      for (const ExprPtr& dim : d.dims)
        if (!exprKeeps(dim.get(), isFunction)) return false;
    }
    for (const Stmt::Case& c : s->cases) {
      for (const ExprPtr& v : c.values)
        if (!exprKeeps(v.get(), isFunction)) return false;
      if (!loopBodyKeeps(c.body, name, isFunction)) return false;
    }
    // Nested blocks are checked recursively with the same rules.
    if (!loopBodyKeeps(s->body, name, isFunction) || !loopBodyKeeps(s->elseBody, name, isFunction))
      return false;
  }
  return true;
}

bool provenIndexes(const std::string& bodyC, const std::string& var, const std::string& suffix,
                   ProvenIndexes& out) {
  // One left-to-right scan copies the text between matched checks into `out.unchecked` and puts
  // each check's bare index expression in its place.
  out.unchecked.clear();
  out.limits.clear();
  const std::string& c = bodyC;
  auto isExtentChar = [](char ch) { return isIdentChar(ch) || ch == '[' || ch == ']'; };
  auto isDigit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
  size_t copied = 0;
  // Stopping three short guarantees that c[at + 2] can be read.
  for (size_t at = 0; at + 3 < c.size(); ++at) {
    if (c[at] == '"') {
      // Minus one because the loop's ++at then lands just past the closing quote, so check-like
      // text inside strings is never rewritten.
      at = literalEnd(c, at) - 1;
      continue;
    }
    // A preceding identifier character rejects names such as "aka(".
    if ((c[at] != 'k') || (c[at + 1] != 'a' && c[at + 1] != 'v') || c[at + 2] != '(' ||
        (at > 0 && isIdentChar(c[at - 1])))
      continue;
    size_t p = at + 3;
    std::string replacement, limit;
    if (c[at + 1] == 'a') {
      // ka(var, EXTENT)
      if (c.compare(p, var.size() + 2, var + ", ") != 0) continue;
      p += var.size() + 2;
      size_t n = runOf(c, p, isExtentChar);
      if (n == 0 || p + n >= c.size() || c[p + n] != ')') continue;
      limit = c.substr(p, n);
      replacement = var;
      p += n + 1;
    } else {
      // kv(BLOCK, var, N)
      size_t n = runOf(c, p, isIdentChar);
      if (n == 0) continue;
      std::string block = c.substr(p, n);
      p += n;
      if (c.compare(p, var.size() + 4, ", " + var + ", ") != 0) continue;
      p += var.size() + 4;
      n = runOf(c, p, isDigit);
      if (n == 0 || p + n >= c.size() || c[p + n] != ')') continue;
      limit = c.substr(p, n);
      replacement = "(" + block + " + " + var + ")";
      p += n + 1;
    }
    out.unchecked.append(c, copied, at - copied);
    out.unchecked += replacement;
    // Limits are kept once each by their text, in order of first appearance.
    if (std::find(out.limits.begin(), out.limits.end(), limit) == out.limits.end())
      out.limits.push_back(limit);
    copied = p;
    // Resumes just after the closing parenthesis once the loop increments.
    at = p - 1;
  }
  // With no match nothing has been appended, so `out.unchecked` stays empty.
  if (out.limits.empty()) return false;
  out.unchecked.append(c, copied, std::string::npos);
  // The copy's labels must differ from the checked body's, which stays in the same function.
  for (const std::string& label : definedLabels(c)) renameIdent(out.unchecked, label, label + suffix);
  return true;
}

}  // namespace basic
