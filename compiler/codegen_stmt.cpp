// The code generator: statements.
#include <algorithm>
#include <cstdint>

#include "compiler/codegen_internal.h"
#include "compiler/proven_indexes.h"

namespace basic {

namespace {

// The integer type that a For loop's Step defaults to and that Dim converts each bound to.
const TypeRef kInt{TypeRef::Int, ""};
// The largest loop body (in bytes of C) that is written a second time without its proven index checks:
// nested loops double their innermost body at each level that proves something.
constexpr size_t kMostProvenBody = 16384;

}  // namespace

// Statements are written in order into the same out string, and they share the current scope_, so
// locals, labels and loop exits carry across nested blocks.
void Codegen::block(const Block& b, std::string& out) {
  for (const StmtPtr& s : b) statement(*s, out);
}

void Codegen::debugStmt(const Pos& pos, std::string& out) {
  int line = std::min(pos.line, (1 << 19) - 1);
  debugLines_.emplace(pos.file, line);
  out += "  __krDebugStmt(" + std::to_string(pos.file) + ", " +
         std::to_string((line << 12) | std::min(pos.column, 4095)) + ");\n";
}

void Codegen::statement(const Stmt& s, std::string& out) {
  // Labels, Data and Const produce no code that runs, so they get no debug hook; every other
  // statement gets one ahead of its own code.
  bool executable = s.kind != Stmt::Label && s.kind != Stmt::Data && s.kind != Stmt::ConstDecl;
  if (options_.debug && executable) debugStmt(s.pos, out);
  switch (s.kind) {
    case Stmt::Assign:
      return assignment(s, out);
    case Stmt::CallStmt: {
      Value v = call(*s.value, true);
      if (!v.valid) return;
      // A string result is a new StringObject that the consumer owns, so a discarded one is
      // released; any other result is cast to void.
      out += v.type.kind == TypeRef::String ? "  __krStrRelease(" + v.c + ");\n" : "  (void)" + v.c + ";\n";
      return;
    }
    case Stmt::If: {
      Value c = expr(*s.cond);
      out += "  if (" + truth(c, s.cond->pos) + ") {\n";
      block(s.body, out);
      if (!s.elseBody.empty()) {
        out += "  } else {\n";
        block(s.elseBody, out);
      }
      out += "  }\n";
      return;
    }
    case Stmt::While: {
      // The exit label is pushed only while the body is written, so an Exit inside it jumps to the
      // label placed just after the closing brace.
      std::string exit = newLabel("kbrk");
      Value c = expr(*s.cond);
      out += "  while (" + truth(c, s.cond->pos) + ") {\n";
      scope_->loopExits.push_back(exit);
      block(s.body, out);
      scope_->loopExits.pop_back();
      out += "  }\n" + exit + ":;\n";
      return;
    }
    case Stmt::Repeat: {
      std::string exit = newLabel("kbrk");
      out += "  do {\n";
      scope_->loopExits.push_back(exit);
      block(s.body, out);
      scope_->loopExits.pop_back();
      // The Until condition is compiled after the body and negated, so the loop goes on while it
      // is false; with no condition the loop only ends through Exit, Goto or Return.
      if (s.cond) {
        Value c = expr(*s.cond);
        out += "  } while (!" + truth(c, s.cond->pos) + ");\n";
      } else {
        out += "  } while (1);\n";
      }
      out += exit + ":;\n";
      return;
    }
    case Stmt::For:
      return forLoop(s, out);
    case Stmt::ForEach:
      return forEach(s, out);
    case Stmt::Exit:
      // Exit always leaves the innermost enclosing While, Repeat, For or For Each, whose label is
      // on top of loopExits.
      if (scope_->loopExits.empty())
        diag_.error(s.pos, "Exit outside a loop");
      else
        out += "  goto " + scope_->loopExits.back() + ";\n";
      return;
    case Stmt::Goto:
      // The target is recorded with its position because its label may appear later in the scope;
      // the goto text is written now either way.
      scope_->gotos.emplace_back(s.name, s.pos);
      out += "  goto L_" + s.name + ";\n";
      return;
    case Stmt::Gosub: {
      if (!scope_->isMain) {
        diag_.error(s.pos, "Gosub only in the main program");
        return;
      }
      scope_->gotos.emplace_back(s.name, s.pos);
      std::string back = newLabel("kret");
      // Uses computed goto: the address of a fresh return label is pushed on kgosub, whose 1024
      // entries are checked before the push, and control then jumps to the label.
      out += "  if (kgosubTop >= 1024) kgosubOverflow();\n  kgosub[kgosubTop++] = &&" + back +
             ";\n  goto L_" + s.name + ";\n" + back + ":;\n";
      return;
    }
    case Stmt::Return:
      if (scope_->isMain) {
        if (s.value) diag_.error(s.value->pos, "Return with a value only in a function");
        // In the main program Return first resumes the latest pending Gosub; with none pending it
        // leaves the main program through kleave.
        out += "  if (kgosubTop > 0) goto *kgosub[--kgosubTop];\n  goto kleave;\n";
        return;
      }
      if (s.value) {
        // The value is converted to the function's result type and kept in kret; every path then
        // goes to kleave, where the scope's cleanup runs.
        Value v = convert(expr(*s.value), scope_->result, s.value->pos);
        if (v.valid) out += "  kret = " + v.c + ";\n";
      }
      out += "  goto kleave;\n";
      return;
    case Stmt::Label:
      // The labels set reports a label that is defined twice in the same scope.
      if (!scope_->labels.insert(s.name).second)
        diag_.error(s.pos, "label '" + s.name + "' is defined twice");
      out += "L_" + s.name + ":;\n";
      return;
    case Stmt::End:
      usedCommands_.insert("end");
      out += "  _fend();\n";
      return;
    case Stmt::Stop:
      usedCommands_.insert("stop");
      out += "  _fstop();\n";
      return;
    case Stmt::Select:
      return select(s, out);
    case Stmt::GlobalDecl:
    case Stmt::LocalDecl:
      return declaration(s, out);
    case Stmt::ConstDecl:
    case Stmt::Data:
      return;
    case Stmt::Dim:
      return dim(s, out);
    case Stmt::Read:
      for (const ExprPtr& item : s.items) {
        Place p = place(*item, true);
        if (!p.valid) continue;
        // The reader is chosen by the place's type; an invalid place skips only that item, and an
        // object place is refused.
        const char* reader = p.type.kind == TypeRef::Float    ? "__krReadFloat()"
                             : p.type.kind == TypeRef::String ? "__krReadStr()"
                                                              : "__krReadInt()";
        if (p.type.kind == TypeRef::Obj)
          diag_.error(item->pos, "Read cannot fill an object");
        else
          out += store(p, Value{reader, p.type}, item->pos);
      }
      return;
    case Stmt::Restore: {
      if (s.name.empty()) {
        // With no label, reading restarts at the first entry of __DATA; with a label, at the
        // label's stored data index times two.
        out += "  __krRestore(__DATA);\n";
        return;
      }
      auto it = dataLabels_.find(s.name);
      if (it == dataLabels_.end())
        diag_.error(s.pos, "label '" + s.name + "' is not defined in the main program");
      else
        out += "  __krRestore(&__DATA[" + std::to_string(2 * it->second) + "]);\n";
      return;
    }
    case Stmt::Delete: {
      Value o = objectOf(*s.value, "Delete");
      if (o.valid) out += "  __krObjDelete(" + o.c + ");\n";
      return;
    }
    case Stmt::DeleteEach:
      // checkType runs before types_[s.name], so the lookup is reached only for a name that passed
      // the check.
      if (checkType({TypeRef::Obj, s.name}, s.pos))
        out += "  __krObjDeleteEach(" + types_[s.name].cName + ");\n";
      return;
    case Stmt::Insert: {
      Value a = objectOf(*s.value, "Insert");
      Value b = objectOf(*s.to, "Insert");
      if (!a.valid || !b.valid) return;
      if (a.type != b.type) {
        diag_.error(s.pos, "Insert moves an object among objects of its own type");
        return;
      }
      // Both objects must share one type; "before" selects __krObjInsBefore and any other word
      // __krObjInsAfter.
      out += std::string("  (void)") + (s.name == "before" ? "__krObjInsBefore" : "__krObjInsAfter") +
             "(kl(" + a.c + "), kl(" + b.c + "));\n";
      return;
    }
  }
}

void Codegen::assignment(const Stmt& s, std::string& out) {
  Place p = place(*s.target, true);
  Value v = expr(*s.value);
  out += store(p, v, s.value->pos);
}

// A loop variable that its loop created is the scope's own by habit, never a forgotten Global.
void Codegen::loopVariableCreated(const std::string& name) {
  // Moving the name from assignedImplicitly to loopCounters keeps the variable out of the
  // assignment-created locals that the scope keeps.
  scope_->assignedImplicitly.erase(name);
  scope_->loopCounters.insert(name);
}

void Codegen::forLoop(const Stmt& s, std::string& out) {
  const std::string& name = s.target->name;
  // This is checked before place() because place with forWrite may create the variable; a name
  // unknown beforehand is one that this loop created.
  const bool known = scope_->locals.count(name) || globals_.count(name);
  Place p = place(*s.target, true);
  if (!known) loopVariableCreated(name);
  if (!p.valid) return;
  if (p.type.kind != TypeRef::Int && p.type.kind != TypeRef::Float) {
    diag_.error(s.target->pos, "a For loop counts with an integer or float variable");
    return;
  }
  // The Step must be a constant so that its sign is known now: a negative Step counts down and
  // tests counter >= limit, otherwise the loop tests <=. With no Step it is integer 1.
  ConstValue step;
  step.type = kInt;
  step.i = 1;
  if (s.step) {
    auto c = evalConst(*s.step, [&](const std::string& n) { return findConst(n); });
    if (!c || (c->type.kind != TypeRef::Int && c->type.kind != TypeRef::Float)) {
      diag_.error(s.step->pos, "the Step of a For loop must be a constant number");
      return;
    }
    step = *c;
  }
  bool down = step.type.kind == TypeRef::Float ? step.f < 0 : step.i < 0;
  // The start is stored first, then the To expression is evaluated once into a temporary, so the
  // limit is not recomputed on each pass.
  out += store(p, expr(*s.value), s.value->pos);
  std::string limit = declareTemp(p.type, false);
  Value to = convert(expr(*s.to), p.type, s.to->pos);
  if (!to.valid) return;
  out += "  " + limit + " = " + to.c + ";\n";
  std::string exit = newLabel("kbrk");
  Value counter = read(p);
  std::string head = "  while (" + counter.c + (down ? " >= " : " <= ") + limit + ") {\n";
  auto isFunction = [&](const std::string& f) { return functions_.count(f) > 0; };
  // The banks that the body peeks and pokes through variables it cannot change, and cannot free: their
  // views are taken once, as the loop starts.
  const std::map<std::string, std::string> outerViews = scope_->bankViews;
  std::vector<std::string> views;
  if (!options_.debug)
    for (const std::string& bank : bankHandlesIn(s.body))
      if (bank != name && !scope_->bankViews.count(bank) && loopBodyKeeps(s.body, bank, isFunction)) {
        views.push_back(declareTemp(TypeRef{TypeRef::Obj, ""}, false));
        scope_->bankViews[bank] = views.back();
      }
  std::string body;
  scope_->loopExits.push_back(exit);
  block(s.body, body);
  scope_->loopExits.pop_back();
  scope_->bankViews = outerViews;
  // The body is compiled first, so only the views whose handle it recorded in bankViewHandles get
  // a __krBankView before the loop starts.
  for (const std::string& view : views) {
    auto handle = scope_->bankViewHandles.find(view);
    if (handle != scope_->bankViewHandles.end())
      out += "  " + view + " = __krBankView(" + handle->second + ");\n";
  }
  // The sum is typed float if the counter or the step is float, then converted back to the
  // counter's type, so an integer counter with Step 0.5 receives a converted float.
  Value next = convert(
      Value{"(" + read(p).c + " + " + constC(step) + ")",
            p.type.kind == TypeRef::Float || step.type.kind == TypeRef::Float ? TypeRef{TypeRef::Float, ""}
                                                                              : kInt},
      p.type, s.pos);
  std::string tail = store(p, next, s.pos) + "  }\n";
  // An integer counter whose range the body cannot change may prove the body's index checks of it.
  ProvenIndexes proven;
  // The unchecked copy is written only outside debug builds, for an integer counter and step held
  // in a plain C variable. The body must be at most kMostProvenBody bytes and keep the counter,
  // and provenIndexes must find checks that it can drop.
  if (!options_.debug && p.type.kind == TypeRef::Int && step.type.kind == TypeRef::Int && !p.direct.empty() &&
      body.size() <= kMostProvenBody && loopBodyKeeps(s.body, name, isFunction) &&
      provenIndexes(body, counter.c, "_" + exit, proven)) {
    // Every value the counter takes lies between its start and the limit, and stepping past the
    // limit cannot wrap.
    std::string low = down ? limit : counter.c, high = down ? counter.c : limit;
    // For an upward loop from i to n over an extent kax_a[0] with Step 1, the guard is i >= 0 && n
    // < kax_a[0] && n <= INT32_MAX - 1. A downward loop swaps the roles of the two ends.
    std::string inRange = low + " >= 0";
    for (const std::string& extent : proven.limits) inRange += " && " + high + " < " + extent;
    if (!down) inRange += " && " + limit + " <= " + std::to_string(INT32_MAX - step.i);
    // The guard is tested once, before the loop: the unchecked body runs when it holds and the
    // checked body otherwise. Both copies share the same tail and the exit label.
    out += "  if (" + inRange + ") {\n" + head + proven.unchecked + tail + "  } else {\n" + head + body +
           tail + "  }\n";
  } else {
    out += head + body + tail;
  }
  out += exit + ":;\n";
}

void Codegen::forEach(const Stmt& s, std::string& out) {
  TypeRef t{TypeRef::Obj, s.name};
  if (!checkType(t, s.pos)) return;
  const Expr& target = *s.target;
  const bool known = scope_->locals.count(target.name) || globals_.count(target.name);
  // An undeclared plain name with no declared type becomes a local of the iterated type before
  // place() looks it up.
  if (target.kind == Expr::Name && target.declared.kind == TypeRef::None && !known)
    declareLocal(target.name, t, target.pos, -1);
  Place p = place(target, true);
  if (!known) loopVariableCreated(target.name);
  if (!p.valid) return;
  // The loop needs a direct C variable of exactly this type, because its address is passed to
  // __krObjEachFirst and __krObjEachNext.
  if (p.type != t || p.direct.empty()) {
    diag_.error(target.pos, "For Each needs a variable of type " + s.name);
    return;
  }
  std::string exit = newLabel("kbrk");
  const std::string& type = types_[s.name].cName;
  // The body runs only when __krObjEachFirst returns nonzero, and it repeats while __krObjEachNext
  // does.
  out += "  if (__krObjEachFirst(&" + p.direct + ", " + type + ")) do {\n";
  scope_->loopExits.push_back(exit);
  block(s.body, out);
  scope_->loopExits.pop_back();
  out += "  } while (__krObjEachNext(&" + p.direct + "));\n" + exit + ":;\n";
}

void Codegen::select(const Stmt& s, std::string& out) {
  Value v = expr(*s.value);
  if (!v.valid) return;
  // The selector is evaluated once into a temporary. A string goes in through __krStrStore, and
  // every case value is compared with that temporary.
  std::string temp = declareTemp(v.type, true);
  if (v.type.kind == TypeRef::String)
    out += "  __krStrStore(&" + temp + ", " + v.c + ");\n";
  else
    out += "  " + temp + " = " + v.c + ";\n";
  Place held{temp, "", v.type, true};
  std::string chain;
  for (const auto& c : s.cases) {
    std::string test;
    for (const ExprPtr& value : c.values) {
      Value cmp = compare(read(held), expr(*value), "=", value->pos);
      test += (test.empty() ? "" : " || ") + cmp.c;
    }
    // The values of one Case are joined with ||, and successive cases are chained with else, so at
    // most one body runs.
    out += "  " + chain + "if (" + test + ") {\n";
    block(c.body, out);
    out += "  }";
    chain = " else ";
  }
  if (s.hasDefault) {
    // A Default with no cases before it becomes a plain block.
    out += s.cases.empty() ? "  {\n" : " else {\n";
    block(s.elseBody, out);
    out += "  }";
  }
  out += "\n";
  // Storing 0 releases the string selector as soon as the Select ends.
  if (v.type.kind == TypeRef::String) out += "  __krStrStore(&" + temp + ", 0);\n";
}

void Codegen::declaration(const Stmt& s, std::string& out) {
  for (const VarDecl& d : s.decls) {
    Place p;
    if (s.kind == Stmt::GlobalDecl) {
      auto it = globals_.find(d.name);
      // Globals are declared elsewhere, so a Global statement only writes the initial value of a
      // scalar that has one; unknown names and vectors are skipped.
      if (it == globals_.end() || it->second.vectorSize >= 0 || !d.init) continue;
      p = Place{it->second.cName, "", it->second.type, true};
    } else {
      // A Local that repeats an existing local or a constant is reported and skipped.
      if (scope_->locals.count(d.name) || findConst(d.name)) {
        diag_.error(d.pos, "'" + d.spelling + "' is already declared here");
        continue;
      }
      int size = -1;
      if (d.vectorSize) {
        size = vectorSize(d.vectorSize.get(), d.pos);
        if (size < 0) {
          // Declared all the same, so that its uses add no errors of their own.
          Variable broken;
          // The broken local is still entered into locals, so that later uses of the name add no
          // errors of their own.
          broken.broken = true;
          scope_->locals[d.name] = broken;
          continue;
        }
        if (d.init) diag_.error(d.init->pos, "a vector cannot be given a value");
      }
      Variable v = declareLocal(d.name, d.type, d.pos, size);
      // A vector local gets no assignment here, since it cannot be given a value.
      if (size >= 0) continue;
      p = Place{v.cName, "", v.type, true};
    }
    if (d.init) {
      out += store(p, expr(*d.init), d.init->pos);
    } else {
      // A Local statement that runs again starts its variable afresh.
      ConstValue zero;
      // An object gets the untyped object zero; a string is cleared through __krStrStore with 0
      // instead of a store.
      zero.type = p.type.kind == TypeRef::Obj ? TypeRef{TypeRef::Obj, ""} : p.type;
      out += p.type.kind == TypeRef::String ? "  __krStrStore(&" + p.direct + ", 0);\n"
                                            : store(p, Value{constC(zero), zero.type}, d.pos);
    }
  }
}

void Codegen::dim(const Stmt& s, std::string& out) {
  for (const VarDecl& d : s.decls) {
    auto it = arrays_.find(d.name);
    // Only arrays already present in arrays_ are handled; any other name is skipped.
    if (it == arrays_.end()) continue;
    const ArrayInfo& a = it->second;
    // The array is undimensioned first, then each bound goes into slot 3+i of the record and into
    // its extent. For example, a bound of 9 gives an extent of 10, and a bound of -5 becomes -1
    // with an extent of 0.
    std::string code = "  __krUndimArray(" + a.cName + ");\n";
    bool ok = true;
    for (size_t i = 0; i < d.dims.size() && i < a.dims; ++i) {
      Value bound = convert(expr(*d.dims[i]), kInt, d.dims[i]->pos);
      if (!bound.valid) {
        ok = false;
        continue;
      }
      // A bound below -1 counts as -1 (no elements); the extent is what index checks compare with.
      code += "  { int b = " + bound.c + "; if (b < -1) b = -1; " + a.cName + "[" + std::to_string(3 + i) +
              "] = b; " + a.extents + "[" + std::to_string(i) + "] = b + 1; }\n";
    }
    // If any bound fails to convert, nothing is written for this array, not even the undim. Only
    // as many dimensions as both the statement and the array have are set.
    if (ok) out += code + "  __krDimArray(" + a.cName + ");\n";
  }
}

}  // namespace basic
