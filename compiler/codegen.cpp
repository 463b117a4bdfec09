// The code generator: declarations, type descriptors, data, and the C file around the bodies.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compiler/c_prelude.h"
#include "compiler/codegen_internal.h"

namespace basic {

// The Codegen lives for this one call. Errors and warnings go to `diagnostics`, and the returned
// text is the whole C file.
std::string generateC(const Program& program, const Sources& sources, Diagnostics& diagnostics,
                      const CodegenOptions& options) {
  return Codegen(program, sources, diagnostics, options).run();
}

// None maps to int as well, because a name without a suffix is an integer.
std::string Codegen::cType(const TypeRef& t) {
  switch (t.kind) {
    case TypeRef::Float:
      return "float";
    case TypeRef::String:
      return "Str";
    case TypeRef::Obj:
      return "Obj";
    default:
      return "int";
  }
}

// This is the type's wording in diagnostics. An object type with no type name is the type of Null.
std::string Codegen::typeName(const TypeRef& t) {
  switch (t.kind) {
    case TypeRef::Float:
      return "a float";
    case TypeRef::String:
      return "a string";
    case TypeRef::Obj:
      return t.typeName.empty() ? "Null" : "an object of type " + t.typeName;
    default:
      return "an integer";
  }
}

// Quote, backslash, question mark (which could start a trigraph), control bytes and bytes from 127
// up are written as exactly three octal digits. An escape then never absorbs the digit after it:
// "a", newline, "7" becomes "a\0127".
std::string Codegen::cString(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\' || c == '?' || c < 32 || c >= 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// NaN and infinity have no C literal and go through compiler built-ins. Every other value is
// printed in hexadecimal floating form, so it converts back exactly: 0.5 becomes (0x1p-1f). The
// parentheses keep a negative literal one operand.
std::string Codegen::floatLiteral(float f) {
  if (std::isnan(f)) return "(__builtin_nanf(\"\"))";
  if (std::isinf(f)) return f < 0 ? "(-__builtin_inff())" : "(__builtin_inff())";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%af)", static_cast<double>(f));
  return buffer;
}

// INT32_MIN cannot be written as -2147483648, because the literal 2147483648 does not fit an int.
// The only object constant is Null.
std::string Codegen::constC(const ConstValue& c) {
  switch (c.type.kind) {
    case TypeRef::Float:
      return floatLiteral(c.f);
    case TypeRef::String:
      return "__krStrConst(" + cString(c.s) + ")";
    case TypeRef::Obj:
      return "((Obj)0)";
    default:
      return c.i == INT32_MIN ? "(-2147483647-1)" : "(" + std::to_string(c.i) + ")";
  }
}

// This lookup is handed to evalConst, so an expression sees only the constants collected so far.
const ConstValue* Codegen::findConst(const std::string& name) const {
  auto it = consts_.find(name);
  return it == consts_.end() ? nullptr : &it->second;
}

// An unknown type name is reported once, however many declarations use it. The caller still gets
// false each time.
bool Codegen::checkType(const TypeRef& t, const Pos& pos) {
  if (t.kind != TypeRef::Obj || types_.count(t.typeName)) return true;
  // One error for a type that does not exist, not one at every use.
  if (reported_.insert("." + t.typeName).second) diag_.error(pos, "unknown type '" + t.typeName + "'");
  return false;
}

// This is the name of the run-time descriptor that the generated C passes for a value of this
// type. An object type missing from types_ falls back to the integer descriptor, so the output
// still names an existing array.
std::string Codegen::descriptorOf(const TypeRef& t) {
  switch (t.kind) {
    case TypeRef::Float:
      return "__krFltType";
    case TypeRef::String:
      return "__krStrType";
    case TypeRef::Obj:
      return types_.count(t.typeName) ? types_[t.typeName].cName : "__krIntType";
    default:
      return "__krIntType";
  }
}

// Each call writes a fresh static three-word descriptor (6, the element count, the element
// descriptor) named kvt1, kvt2 and so on. Two vectors of the same shape therefore get separate
// descriptors.
std::string Codegen::vectorDescriptor(const TypeRef& element, int size) {
  std::string name = "kvt" + std::to_string(++vectorDescCount_);
  vectorDescs_ +=
      "static kw " + name + "[3] = {6, " + std::to_string(size) + ", (kw)" + descriptorOf(element) + "};\n";
  return name;
}

// The result is the written size plus one, so name[10] has 11 elements. A rejected size has
// already been reported and gives -1, which callers treat as broken.
int Codegen::vectorSize(const Expr* e, const Pos& pos) {
  auto c = evalConst(*e, [&](const std::string& n) { return findConst(n); });
  if (!c || c->type.kind != TypeRef::Int) {
    diag_.error(e->pos, "the size of a vector must be an integer constant");
    return -1;
  }
  if (c->i < 0 || c->i > 16777215) {
    diag_.error(e->pos, "the size of a vector must lie between 0 and 16777215");
    return -1;
  }
  (void)pos;
  return c->i + 1;
}

// The first pass registers every type before any field is read, so a field may name a type
// declared later. A duplicate type keeps the first declaration.
void Codegen::collectTypes() {
  for (const TypeDecl& t : program_.types) {
    if (types_.count(t.name)) {
      diag_.error(t.pos, "type '" + t.spelling + "' is defined twice");
      continue;
    }
    types_[t.name].decl = &t;
    types_[t.name].cName = "_t" + t.spelling;
  }
  for (auto& [name, info] : types_) {
    for (const VarDecl& f : info.decl->fields) {
      // Index and position come from accepted fields only, so a duplicate field leaves no gap in
      // the numbering.
      if (!info.fieldIndex.emplace(f.name, static_cast<int>(info.fields.size())).second) {
        diag_.error(f.pos, "field '" + f.spelling + "' is declared twice");
        continue;
      }
      FieldInfo fi;
      fi.name = f.name;
      // A field without a suffix is an integer.
      fi.type = f.type.kind == TypeRef::None ? TypeRef{TypeRef::Int, ""} : f.type;
      fi.index = static_cast<int>(info.fields.size());
      checkType(fi.type, f.pos);
      if (f.vectorSize) {
        fi.vectorSize = vectorSize(f.vectorSize.get(), f.pos);
        if (fi.vectorSize >= 0) fi.vectorDesc = vectorDescriptor(fi.type, fi.vectorSize);
        // A field whose vector size was rejected is kept, with no descriptor, and marked broken.
        fi.broken = fi.vectorSize < 0;
        if (f.init) diag_.error(f.init->pos, "a vector cannot be given a value");
      } else if (f.init) {
        fi.init = f.init.get();
        // Any field with an initial value gives its type a constructor, named from the type's C
        // name.
        info.constructor = "kn" + info.cName;
      }
      info.fields.push_back(fi);
    }
  }
}

// A type with initial field values gets a function that New calls: the object from the helper routine,
// then each value stored as an assignment would store it.
std::string Codegen::constructors() {
  std::string out;
  for (auto& [name, info] : types_) {
    if (info.constructor.empty()) continue;
    out += "static Obj " + info.constructor + "(void) {\n  Obj o = __krObjNew(" + info.cName + ");\n";
    for (const FieldInfo& f : info.fields) {
      if (!f.init) continue;
      // Constants are all collected by now, so an initial value may use any of them. A field whose
      // value is not constant is reported and gets no store.
      auto c = evalConst(*f.init, [&](const std::string& n) { return findConst(n); });
      if (!c) {
        diag_.error(f.init->pos, "the initial value of a field must be a constant");
        continue;
      }
      if (c->type.kind == TypeRef::Obj) continue;  // Null: every object field starts so
      out += store(fieldPlace("kf(o)", f), Value{constC(*c), c->type}, f.init->pos);
    }
    out += "  return o;\n}\n";
  }
  return out;
}

// Every descriptor is first declared extern, so a vector descriptor or a field entry can name a
// type defined later in the file. Each type's array is a fixed header, including pointers to its
// own elements 1 and 6, then the field count, then one descriptor per field.
std::string Codegen::typeDescriptors() {
  std::string out;
  for (auto& [name, info] : types_) out += "extern kw " + info.cName + "[];\n";
  out += vectorDescs_;
  for (auto& [name, info] : types_) {
    const std::string& t = info.cName;
    out += "kw " + t + "[] = {5, 0, (kw)&" + t + "[1], (kw)&" + t + "[1], 0, -1, 0, (kw)&" + t +
           "[6], (kw)&" + t + "[6], 0, -1, " + std::to_string(info.fields.size());
    for (const FieldInfo& f : info.fields)
      out += ", (kw)" + (f.vectorSize >= 0 ? f.vectorDesc : descriptorOf(f.type));
    out += "};\n";
  }
  return out;
}

// Nested blocks are walked, including function bodies, so constants are program-wide. A constant
// may only use constants collected before it.
void Codegen::collectConsts(const Block& block) {
  for (const StmtPtr& s : block) {
    if (s->kind == Stmt::ConstDecl) {
      for (const VarDecl& d : s->decls) {
        if (consts_.count(d.name) || globals_.count(d.name)) {
          diag_.error(d.pos, "'" + d.spelling + "' is already declared");
          continue;
        }
        auto c = evalConst(*d.init, [&](const std::string& n) { return findConst(n); });
        if (!c) {
          diag_.error(d.init->pos, "the value of a constant must be a constant expression");
          continue;
        }
        // Without a suffix the constant takes the value's type. A float stored in an integer
        // constant is rounded by nearbyint in the default mode, nearest with ties to even: 2.5
        // gives 2, 3.5 gives 4. NaN and values of magnitude 2^31 or more give INT32_MIN.
        TypeRef want = d.type.kind == TypeRef::None ? c->type : d.type;
        if (c->type.kind == TypeRef::Obj || want.kind == TypeRef::Obj) {
          diag_.error(d.pos, "a constant holds a number or a string");
          continue;
        }
        if ((want.kind == TypeRef::String) != (c->type.kind == TypeRef::String)) {
          diag_.error(d.init->pos, "the value does not match the constant's type");
          continue;
        }
        ConstValue v = *c;
        if (want.kind == TypeRef::Int && c->type.kind == TypeRef::Float) {
          v.type = want;
          v.i = std::isnan(c->f) || std::fabs(c->f) >= 2147483648.0f
                    ? INT32_MIN
                    : static_cast<int32_t>(std::nearbyint(c->f));
        } else if (want.kind == TypeRef::Float && c->type.kind == TypeRef::Int) {
          v.type = want;
          v.f = static_cast<float>(c->i);
        }
        consts_[d.name] = v;
      }
    }
    collectConsts(s->body);
    collectConsts(s->elseBody);
    for (const auto& c : s->cases) collectConsts(c.body);
  }
}

// Only statements directly in the given block are examined; nested blocks are not walked.
// globalOrder_ keeps declaration order for the C definitions and for vector allocation in main.
void Codegen::collectGlobals(const Block& block) {
  for (const StmtPtr& s : block) {
    if (s->kind != Stmt::GlobalDecl) continue;
    for (const VarDecl& d : s->decls) {
      if (globals_.count(d.name) || consts_.count(d.name)) {
        diag_.error(d.pos, "'" + d.spelling + "' is already declared");
        continue;
      }
      Variable v;
      v.cName = "_v" + d.name;
      v.spelling = d.spelling;
      v.type = d.type.kind == TypeRef::None ? TypeRef{TypeRef::Int, ""} : d.type;
      checkType(v.type, d.pos);
      if (d.vectorSize) {
        v.vectorSize = vectorSize(d.vectorSize.get(), d.pos);
        if (v.vectorSize >= 0) v.vectorDesc = vectorDescriptor(v.type, v.vectorSize);
        v.broken = v.vectorSize < 0;
        if (d.init) diag_.error(d.init->pos, "a vector cannot be given a value");
      }
      globals_[d.name] = v;
      globalOrder_.push_back(d.name);
    }
  }
}

// The first Dim of a name fixes its type and dimension count. A later Dim must match the count,
// and it must match the type when it writes a suffix. An over-long Dim is reported but still
// recorded, so its uses resolve.
void Codegen::collectDims(const Block& block) {
  for (const StmtPtr& s : block) {
    if (s->kind == Stmt::Dim) {
      for (const VarDecl& d : s->decls) {
        TypeRef t = d.type.kind == TypeRef::None ? TypeRef{TypeRef::Int, ""} : d.type;
        auto it = arrays_.find(d.name);
        if (it != arrays_.end()) {
          if (it->second.dims != d.dims.size() || (d.type.kind != TypeRef::None && it->second.type != t))
            diag_.error(d.pos, "array '" + d.spelling + "' is dimensioned differently elsewhere");
          continue;
        }
        checkType(t, d.pos);
        if (d.dims.size() > 16) diag_.error(d.pos, "an array has at most 16 dimensions");
        arrays_[d.name] = {"_a" + d.name, "kax_" + d.name, t, d.dims.size(), d.spelling};
      }
    }
    collectDims(s->body);
    collectDims(s->elseBody);
    for (const auto& c : s->cases) collectDims(c.body);
  }
}

// A label maps to the index of the next Data item, which is where Restore to that label starts
// reading. emplace keeps the first occurrence of a label. A rejected item is not stored, so later
// indices do not count it.
void Codegen::collectData(const Block& block) {
  for (const StmtPtr& s : block) {
    if (s->kind == Stmt::Label) {
      dataLabels_.emplace(s->name, static_cast<int>(data_.size()));
    } else if (s->kind == Stmt::Data) {
      for (const ExprPtr& item : s->items) {
        auto c = evalConst(*item, [&](const std::string& n) { return findConst(n); });
        if (!c || c->type.kind == TypeRef::Obj)
          diag_.error(item->pos, "a Data item must be a constant number or string");
        else
          data_.push_back(*c);
      }
    }
    collectData(s->body);
    collectData(s->elseBody);
    for (const auto& c : s->cases) collectData(c.body);
  }
}

// Names of commands and built-ins are rejected before duplicates. debugIndex counts only accepted
// functions from 1, since main enters the debugger with 0.
void Codegen::collectFunctions() {
  const auto& commands = commandTable();
  int index = 0;
  for (const Function& f : program_.functions) {
    if (commands.count(f.name)) {
      diag_.error(f.pos, "'" + f.spelling + "' is a command and cannot be redefined");
      continue;
    }
    static const std::set<std::string> builtins = {"str", "int", "float", "abs", "sgn", "handle"};
    if (builtins.count(f.name)) {
      diag_.error(f.pos, "'" + f.spelling + "' is built into the language and cannot be redefined");
      continue;
    }
    if (functions_.count(f.name)) {
      diag_.error(f.pos, "function '" + f.spelling + "' is defined twice");
      continue;
    }
    checkType(f.result, f.pos);
    FunctionInfo info{&f, "_f" + f.name, ++index, {}};
    for (const VarDecl& p : f.params) {
      int size = p.vectorSize ? vectorSize(p.vectorSize.get(), p.pos) : -1;
      if (p.vectorSize && p.init) diag_.error(p.init->pos, "a vector parameter cannot have a default");
      // Each parameter gets -1 when scalar, or its element count when a vector. A vector whose
      // size was rejected gets 0, so it stays a kw* parameter and calls still match.
      info.vectorSizes.push_back(p.vectorSize && size < 0 ? 0 : size);
    }
    functions_[f.name] = info;
    functionOrder_.push_back(f.name);
  }
}

// Temporaries are numbered per scope (kt1, kt2, …) and declared with the scope's locals, starting
// at 0. With `release`, a string or object temporary is released in the scope's cleanup.
std::string Codegen::declareTemp(const TypeRef& t, bool release) {
  std::string name = "kt" + std::to_string(++scope_->temps);
  scope_->declarations += "  " + cType(t) + " " + name + " = 0;\n";
  if (release && t.kind == TypeRef::String) scope_->cleanup += "  __krStrRelease(" + name + ");\n";
  if (release && t.kind == TypeRef::Obj) scope_->cleanup += "  __krObjRelease(" + name + ");\n";
  return name;
}

// A vector local is a pointer that is allocated in the setup code and freed in the cleanup. A
// scalar starts at 0, and a string or object scalar is released in the cleanup.
Variable Codegen::declareLocal(const std::string& name, TypeRef type, const Pos& pos, int size) {
  if (type.kind == TypeRef::None) type.kind = TypeRef::Int;
  checkType(type, pos);
  Variable v;
  v.cName = "l_" + name;
  v.spelling = spellingAt(pos, name);
  v.type = type;
  if (size >= 0) {
    v.vectorSize = size;
    v.vectorDesc = vectorDescriptor(type, size);
    scope_->declarations += "  kw* " + v.cName + " = 0;\n";
    scope_->setup += "  " + v.cName + " = __krVecAlloc(" + v.vectorDesc + ");\n";
    scope_->cleanup += "  __krVecFree(" + v.cName + ", " + v.vectorDesc + ");\n";
  } else {
    scope_->declarations += "  " + cType(type) + " " + v.cName + " = 0;\n";
    if (type.kind == TypeRef::String) scope_->cleanup += "  __krStrRelease(" + v.cName + ");\n";
    if (type.kind == TypeRef::Obj) scope_->cleanup += "  __krObjRelease(" + v.cName + ");\n";
  }
  scope_->locals[name] = v;
  return v;
}

// Goto targets are checked against this scope's labels only, so a jump can never leave its
// function or the main program.
std::string Codegen::finishBody(Scope& scope, const std::string& body) {
  for (auto& [label, pos] : scope.gotos)
    if (!scope.labels.count(label)) diag_.error(pos, "label '" + label + "' is not defined here");
  // The debugger's frame lists every local, so it follows their declarations.
  return scope.declarations + (options_.debug ? debugFrame(scope) : "") + scope.setup + body;
}

std::string Codegen::emitFunction(const FunctionInfo& f) {
  const Function& fn = *f.decl;
  Scope scope;
  scope_ = &scope;
  scope.result = fn.result.kind == TypeRef::None ? TypeRef{TypeRef::Int, ""} : fn.result;
  std::string header = cType(scope.result) + " " + f.cName + "(";
  for (size_t i = 0; i < fn.params.size(); ++i) {
    const VarDecl& p = fn.params[i];
    // A repeated parameter is reported. Its later declaration then replaces the earlier one in
    // `locals`.
    if (scope.locals.count(p.name)) diag_.error(p.pos, "parameter '" + p.spelling + "' is declared twice");
    TypeRef t = p.type.kind == TypeRef::None ? TypeRef{TypeRef::Int, ""} : p.type;
    checkType(t, p.pos);
    const int size = f.vectorSizes[i];
    header += (i ? ", " : "") + (size >= 0 ? std::string("kw*") : cType(t)) + " p_" + p.name;
    Variable v;
    v.cName = "l_" + p.name;
    v.spelling = p.spelling;
    v.type = t;
    if (size >= 0) {
      // A vector parameter is the caller's vector itself: nothing to take or release here.
      v.vectorSize = size;
      // Since vectorSize returns at least 1 on success, a size of 0 only marks a vector parameter
      // whose size was rejected.
      v.broken = size == 0 && p.vectorSize;
      scope.locals[p.name] = v;
      scope.declarations += "  kw* l_" + p.name + " = p_" + p.name + ";\n";
      continue;
    }
    scope.locals[p.name] = v;
    if (t.kind == TypeRef::Obj) {
      // The parameter variable holds its own reference while the function runs.
      scope.declarations += "  Obj l_" + p.name + " = 0;\n";
      scope.setup += "  __krObjStore(&l_" + p.name + ", p_" + p.name + ");\n";
      scope.cleanup += "  __krObjRelease(l_" + p.name + ");\n";
    } else {
      // A string argument belongs to the callee: the parameter variable owns it.
      scope.declarations += "  " + cType(t) + " l_" + p.name + " = p_" + p.name + ";\n";
      if (t.kind == TypeRef::String) scope.cleanup += "  __krStrRelease(l_" + p.name + ");\n";
    }
  }
  // An empty list is written (void) because C's () leaves the parameters unspecified.
  header += fn.params.empty() ? "void)" : ")";
  // kret starts at 0, so a function that ends without a value returns zero, or the null string or
  // object.
  scope.declarations += "  " + cType(scope.result) + " kret = 0;\n";
  std::string body;
  if (options_.debug)
    body += "  __krDebugEnter(" + std::to_string(f.debugIndex) + ", " + std::to_string(fn.pos.file) + ", " +
            std::to_string((fn.pos.line << 12) | std::min(fn.pos.column, 4095)) + ");\n";
  block(fn.body, body);
  // Cleanup follows the kleave label, so every local string, object and vector is given back on
  // the way out.
  body += "kleave:;\n" + scope.cleanup;
  if (scope.result.kind == TypeRef::Obj) body += "  kret = kx(kret);\n";
  if (options_.debug) body += debugFramePop() + "  __krDebugLeave();\n";
  body += "  return kret;\n";
  std::string out = header + " {\n" + finishBody(scope, body) + "}\n";
  // These records wait until main has been emitted, when forgottenGlobals can compare them with
  // main's locals.
  for (const auto& [name, assigned] : scope.assignedImplicitly) functionAssigned_.push_back(assigned);
  scope_ = nullptr;
  return out;
}

// The forgotten Global: a function assigns a name that the main program uses too, and no Global
// declares it, so each has a variable of its own. Loop counters on either side are left out: they are
// each one's own by habit.
void Codegen::forgottenGlobals(const Scope& main) {
  // A warning is given once for each recorded assignment in any function.
  for (const Assigned& a : functionAssigned_)
    if (main.locals.count(a.name) && !main.loopCounters.count(a.name))
      diag_.warning(a.pos, "'" + a.spelling +
                               "' is also used in the main program, but without a Global declaring it this "
                               "function assigns a local variable of its own");
}

// The Data read position is reset, and global vectors are allocated, before the first statement
// runs.
std::string Codegen::emitMain() {
  Scope scope;
  scope.isMain = true;
  scope_ = &scope;
  std::string body;
  body += "  __krRestore(__DATA);\n";
  for (const std::string& name : globalOrder_) {
    const Variable& v = globals_[name];
    if (v.vectorSize >= 0) body += "  " + v.cName + " = __krVecAlloc(" + v.vectorDesc + ");\n";
  }
  if (options_.debug) body += "  __krDebugEnter(0, 0, 0);\n";
  block(program_.main, body);
  body += "kleave:;\n";
  if (options_.debug) body += debugFramePop() + "  __krDebugLeave();\n";
  // The program's own strings and objects go with the run; releasing them here keeps the counts
  // that RuntimeStats shows after the main program honest for code that runs later.
  body += scope.cleanup + "  return 0;\n";
  std::string out = "int main(void) {\n" + finishBody(scope, body) + "}\n";
  forgottenGlobals(scope);
  scope_ = nullptr;
  return out;
}

// Types come before globals, because checkType needs the full type table. Functions are emitted
// before main, so functionAssigned_ is complete for forgottenGlobals.
std::string Codegen::run() {
  // Constants first: they may size the vector fields of types.
  collectConsts(program_.main);
  for (const Function& f : program_.functions) collectConsts(f.body);
  collectTypes();
  collectGlobals(program_.main);
  collectDims(program_.main);
  for (const Function& f : program_.functions) collectDims(f.body);
  collectData(program_.main);
  collectFunctions();

  std::string functions, prototypes;
  for (const std::string& name : functionOrder_) {
    const FunctionInfo& f = functions_[name];
    std::string text = emitFunction(f);
    // The prototype is the function's header text up to its opening brace. All prototypes precede
    // all bodies, so functions may call each other in any order.
    prototypes += text.substr(0, text.find(" {\n")) + ";\n";
    functions += text;
  }
  std::string mainText = emitMain();

  LinkTableWriter links(options_.linkage);
  std::string out = cPrelude(options_.linkage, links);
  const auto& commands = commandTable();
  // usedCommands_ is filled while bodies are emitted, so the command declarations can only be
  // written now, even though they sit near the top of the file.
  for (const std::string& name : usedCommands_) {
    const Command& c = commands.at(name);
    std::string params;
    for (size_t i = 0; i < c.params.size(); ++i)
      params += std::string(i ? ", " : "") + (c.params[i].type == '%'   ? "int"
                                              : c.params[i].type == '#' ? "float"
                                                                        : "Str");
    out += links.declare(c.result == '%'   ? "int"
                         : c.result == '#' ? "float"
                         : c.result == '$' ? "Str"
                                           : "void",
                         c.linkName, c.params.empty() ? "void" : params);
  }
  out += links.table();
  out += typeDescriptors();
  out += constructors();
  for (const std::string& name : globalOrder_) {
    const Variable& v = globals_[name];
    out += (v.vectorSize >= 0 ? std::string("kw*") : cType(v.type)) + " " + v.cName + ";\n";
  }
  for (auto& [name, a] : arrays_) {
    // Each array gets a header of 3 + dims words (0, its kind code and its dimension count), plus
    // a separate int array for its extents.
    int kind = a.type.kind == TypeRef::Float    ? 2
               : a.type.kind == TypeRef::String ? 3
               : a.type.kind == TypeRef::Obj    ? 5
                                                : 1;
    out += "static kw " + a.cName + "[" + std::to_string(3 + a.dims) + "] = {0, " + std::to_string(kind) +
           ", " + std::to_string(a.dims) + "};\nstatic int " + a.extents + "[" + std::to_string(a.dims) +
           "];\n";
  }
  {
    // Writable data starts on a page of its own: code that stores next to its own instructions runs
    // very slowly wherever the processor (or an emulator) watches code pages for changes.
    out += "kw __DATA[] __attribute__((section(\".data\"), aligned(4096))) = {";
    // Every item is two words: a tag (1 integer, 4 string, 2 float) and the value. A float is
    // stored as its bit pattern, so 1.0 is written as 1065353216u. A 0, 0 pair ends the list.
    for (const ConstValue& c : data_) {
      if (c.type.kind == TypeRef::Int) out += "1, " + constC(c) + ", ";
      if (c.type.kind == TypeRef::String) out += "4, (kw)" + cString(c.s) + ", ";
      if (c.type.kind == TypeRef::Float) {
        uint32_t bits;
        std::memcpy(&bits, &c.f, 4);
        out += "2, (kw)" + std::to_string(bits) + "u, ";
      }
    }
    out += "0, 0};\n";
  }
  if (options_.debug) out += debugInfo();
  // Prototypes come before every function body and main, so any call in them compiles.
  out += prototypes + functions + mainText;
  return out;
}

}  // namespace basic
