// The code generator: expressions, conversions, calls and assignable places.
#include <cstdlib>

#include "compiler/codegen_internal.h"
#include "compiler/name_hints.h"
#include "compiler/proven_indexes.h"

namespace basic {

namespace {

const TypeRef kInt{TypeRef::Int, ""};
const TypeRef kFloat{TypeRef::Float, ""};
const TypeRef kString{TypeRef::String, ""};

// Only integers and floats count as numbers: signs need one, and strings and objects are refused
// there.
bool isNumber(const TypeRef& t) { return t.kind == TypeRef::Int || t.kind == TypeRef::Float; }

// "4 integers", "1 float", "3 objects of type alien".
std::string elementsText(int count, const TypeRef& t) {
  // Indexed directly by the kind, so these words follow the order of TypeRef's kinds. For example,
  // elementsText(4, integer) gives "4 integers" and elementsText(1, float) gives "1 float"; an
  // object adds " of type" and its type name.
  const char* kinds[] = {"integer", "integer", "float", "string", "object"};
  std::string text = std::to_string(count) + " " + kinds[t.kind] + (count == 1 ? "" : "s");
  return t.kind == TypeRef::Obj ? text + " of type " + t.typeName : text;
}

}  // namespace

// Returns the C text of `v` as type `to`. An invalid value passes through untouched so that one
// error is not reported again at every enclosing conversion.
Value Codegen::convert(Value v, const TypeRef& to, const Pos& pos) {
  if (!v.valid) return v;
  const TypeRef& from = v.type;
  // The same kind needs no code, and for objects also the same type name. Integer to integer, or
  // alien to alien, returns `v` itself.
  if (from.kind == to.kind && (to.kind != TypeRef::Obj || from.typeName == to.typeName)) return v;
  Value out{"", to};
  if (to.kind == TypeRef::Obj || from.kind == TypeRef::Obj) {
    // An object with no type name is Null: it takes the wanted object type with its C text
    // unchanged.
    if (to.kind == TypeRef::Obj && from.kind == TypeRef::Obj && from.typeName.empty()) return Value{v.c, to};
    if (to.kind == TypeRef::Obj && from.kind == TypeRef::Obj)
      diag_.error(pos, "an object of type " + from.typeName + " where an object of type " + to.typeName +
                           " is expected");
    else if (from.kind == TypeRef::Obj)
      diag_.error(pos, "an object does not convert to " + typeName(to) + " (use Handle or Str)");
    else
      diag_.error(pos, typeName(from) + " does not convert to an object (use Object." + to.typeName + ")");
    // No conversion leads into or out of an object. Each of the three messages names the way the
    // dialect offers instead.
    return invalid();
  }
  // Between numbers and strings every pair has a run-time helper or a cast. For example, integer 7
  // to string gives __krStrFromInt(7), and float to integer gives ki(x).
  if (to.kind == TypeRef::Int)
    out.c = from.kind == TypeRef::Float ? "ki(" + v.c + ")" : "__krStrToInt(" + v.c + ")";
  else if (to.kind == TypeRef::Float)
    out.c = from.kind == TypeRef::Int ? "((float)" + v.c + ")" : "__krStrToFloat(" + v.c + ")";
  else
    out.c = from.kind == TypeRef::Int ? "__krStrFromInt(" + v.c + ")" : "__krStrFromFloat(" + v.c + ")";
  return out;
}

// Gives the C condition for a value of any type. Floats compare with 0.0f, strings go through kst,
// objects are true when they differ from null, and integers are used as they are.
std::string Codegen::truth(Value v, const Pos& pos) {
  (void)pos;
  switch (v.type.kind) {
    case TypeRef::Float:
      return "(" + v.c + " != 0.0f)";
    case TypeRef::String:
      return "kst(" + v.c + ")";
    case TypeRef::Obj:
      return "(__krObjCompare(" + v.c + ", 0) != 0)";
    default:
      return "(" + v.c + ")";
  }
}

// Locals are searched before globals, so a local hides a global of the same name.
const Variable* Codegen::findVariable(const Expr& e, bool create) {
  const Variable* v = nullptr;
  auto local = scope_->locals.find(e.name);
  if (local != scope_->locals.end()) {
    v = &local->second;
  } else {
    auto global = globals_.find(e.name);
    if (global != globals_.end()) v = &global->second;
  }
  // With `create`, an unknown name becomes an implicit local of its suffix type; a type that
  // checkType refuses yields null.
  if (!v) {
    if (!create) return nullptr;
    if (!checkType(e.declared, e.pos)) return nullptr;
    declareLocal(e.name, e.declared, e.pos, -1);
    return &scope_->locals[e.name];
  }
  // A suffix on a name that is already declared must match the declared type. For example, `n`
  // declared as an integer and then written as `n#` is an error.
  if (e.declared.kind != TypeRef::None && e.declared != v->type) {
    diag_.error(e.pos, "'" + e.spelling + "' is " + typeName(v->type) + " variable; this suffix makes it " +
                           typeName(e.declared));
    return nullptr;
  }
  return v;
}

// A broken variable gives an invalid place without a new error, since its error was reported
// already.
Place Codegen::variablePlace(const Expr& e, const Variable& v) {
  if (v.broken) return Place{"", "", kInt, false};
  // A whole vector has no scalar value. Only its elements, reached through an Index expression,
  // can be read or assigned.
  if (v.vectorSize >= 0) {
    diag_.error(e.pos, "'" + e.spelling + "' is a vector: use an element, " + e.spelling + "[i]");
    return Place{"", "", kInt, false};
  }
  return Place{v.cName, "", v.type, true};
}

// Resolves `base\field` against the base's custom type and gives the field's record. `fieldsC`
// receives the C text of the object's field block, which fieldPlace indexes.
const FieldInfo* Codegen::field(const Expr& e, std::string& fieldsC) {
  Value base = objectOf(*e.args[0], "a field");
  if (!base.valid) return nullptr;
  const TypeInfo& t = types_[base.type.typeName];
  const auto found = t.fieldIndex.find(e.name);
  if (found == t.fieldIndex.end()) {
    diag_.error(e.pos, "type " + t.decl->spelling + " has no field '" + e.spelling + "'");
    return nullptr;
  }
  const FieldInfo& f = t.fields[found->second];
  // A suffix differing from the field's type is an error when an object is involved on either
  // side. Between numbers and strings it is only a warning, and the field keeps its declared type.
  if (e.declared.kind != TypeRef::None && e.declared != f.type) {
    if (e.declared.kind == TypeRef::Obj || f.type.kind == TypeRef::Obj) {
      diag_.error(e.pos, "field '" + e.spelling + "' is " + typeName(f.type) + "; this suffix makes it " +
                             typeName(e.declared));
      return nullptr;
    }
    // `p\speed# = 3` on an integer field: the field keeps the type its Type declares.
    const char suffix = e.declared.kind == TypeRef::Float    ? '#'
                        : e.declared.kind == TypeRef::String ? '$'
                                                             : '%';
    diag_.warning(e.pos, "field '" + e.spelling + "' is " + typeName(f.type) + ": the suffix " + suffix +
                             " is ignored");
  }
  fieldsC = "kf(" + base.c + ")";
  return &f;
}

// The field's word is its index past the start of the field block, for example (kf(p) + 2) for
// field 2.
Place Codegen::fieldPlace(const std::string& fieldsC, const FieldInfo& f) {
  return Place{"", "(" + fieldsC + " + " + std::to_string(f.index) + ")", f.type, true};
}

// An index checked against its extent. Debug builds name the array, the index and the extent when the
// check fails.
std::string Codegen::boundsCheck(const std::string& index, const std::string& extent, const std::string& name,
                                 size_t dimension, bool vector) {
  // Without --debug the plain check ka is used. kad also carries the name, the dimension (0 when
  // there is only one) and whether the target is a vector, for its message.
  if (!options_.debug) return "ka(" + index + ", " + extent + ")";
  return "kad(" + index + ", " + extent + ", " + cString(name) + ", " + std::to_string(dimension) + ", " +
         (vector ? "1" : "0") + ")";
}

// Generates `e` and insists on an object of a known custom type, as a field or After/Before needs.
Value Codegen::objectOf(const Expr& e, const char* what) {
  Value v = expr(e);
  if (!v.valid) return v;
  // A type name that is not in types_ was reported where the type was named, so it fails here
  // silently.
  if (v.type.kind == TypeRef::Obj && !v.type.typeName.empty() && !types_.count(v.type.typeName))
    return invalid();  // an unknown type, reported where it was named
  // Null has an empty type name, so it is refused here along with non-objects.
  if (v.type.kind != TypeRef::Obj || v.type.typeName.empty()) {
    diag_.error(e.pos, std::string(what) + " needs an object of a custom type here, not " + typeName(v.type));
    return invalid();
  }
  return v;
}

// Gives an assignable location for `e`: either a C variable (`direct`) or a word address.
// `forWrite` only changes the wording of one error and the record of implicit locals.
Place Codegen::place(const Expr& e, bool forWrite) {
  Place bad{"", "", kInt, false};
  switch (e.kind) {
    case Expr::Name: {
      if (findConst(e.name)) {
        diag_.error(e.pos, "'" + e.spelling + "' is a constant");
        return bad;
      }
      // This must be read before findVariable, which may create the local and make every name look
      // known.
      const bool known = scope_->locals.count(e.name) || globals_.count(e.name);
      const Variable* v = findVariable(e, true);
      // A write that creates a local is recorded (the first one per name stays) under its name,
      // spelling and position.
      if (v && !known && forWrite)
        scope_->assignedImplicitly.emplace(e.name, Assigned{e.name, e.spelling, e.pos});
      return v ? variablePlace(e, *v) : bad;
    }
    case Expr::Call: {
      auto it = arrays_.find(e.name);
      if (it == arrays_.end()) {
        diag_.error(e.pos, forWrite ? "only a variable, an array element or a field can be assigned"
                                    : "'" + e.spelling + "' is not an array");
        return bad;
      }
      const ArrayInfo& a = it->second;
      if (e.declared.kind != TypeRef::None && e.declared != a.type) {
        diag_.error(e.pos, "array '" + e.spelling + "' holds values of another type");
        return bad;
      }
      // The number of indexes must equal the array's dimension count exactly.
      if (e.args.size() != a.dims) {
        diag_.error(e.pos, "array '" + e.spelling + "' has " + std::to_string(a.dims) + " dimension(s)");
        return bad;
      }
      // Builds the element address from the array record: word 0 is the element block. Each index
      // is checked against its extent, and the indexes after the first are scaled by the record's
      // word 2+i. For a 2-D array this gives (kw*)A[0] + ka(i, ext[0]) + ka(j, ext[1]) * A[3].
      std::string address = "((kw*)" + a.cName + "[0]";
      for (size_t i = 0; i < a.dims; ++i) {
        Value index = convert(expr(*e.args[i]), kInt, e.args[i]->pos);
        if (!index.valid) return bad;
        address += " + " + boundsCheck(index.c, a.extents + "[" + std::to_string(i) + "]", e.spelling,
                                       a.dims > 1 ? i + 1 : 0, false);
        if (i) address += " * " + a.cName + "[" + std::to_string(2 + i) + "]";
      }
      return Place{"", address + ")", a.type, true};
    }
    case Expr::Field: {
      std::string fieldsC;
      const FieldInfo* f = field(e, fieldsC);
      if (!f) return bad;
      // A broken field was reported where it was declared.
      if (f->broken) return bad;
      if (f->vectorSize >= 0) {
        diag_.error(e.pos, "field '" + e.spelling + "' is a vector: use an element, \\" + e.spelling + "[i]");
        return bad;
      }
      return fieldPlace(fieldsC, *f);
    }
    case Expr::Index: {
      const Expr& base = *e.args[0];
      std::string block;
      int size = -1;
      TypeRef type;
      bool reported = false;
      // The error names what the base is: a variable, a field, or something else that cannot be
      // indexed.
      if (!vectorBlock(base, block, size, type, reported)) {
        if (reported) return bad;
        if (base.kind == Expr::Name)
          diag_.error(base.pos, "'" + base.spelling + "' is not a vector");
        else if (base.kind == Expr::Field)
          diag_.error(base.pos, "field '" + base.spelling + "' is not a vector");
        else
          diag_.error(e.pos, "only a vector can be indexed with [ ]");
        return bad;
      }
      Value index = convert(expr(*e.args[1]), kInt, e.args[1]->pos);
      if (!index.valid) return bad;
      // Without --debug, kv takes the block, the index and the element count. With --debug the
      // block is offset by a kad check that names the vector; a field vector's name gets its
      // backslash.
      if (!options_.debug)
        return Place{"", "kv(" + block + ", " + index.c + ", " + std::to_string(size) + ")", type, true};
      std::string name = base.kind == Expr::Field ? "\\" + base.spelling : base.spelling;
      return Place{"", "(" + block + " + " + boundsCheck(index.c, std::to_string(size), name, 0, true) + ")",
                   type, true};
    }
    default:
      diag_.error(e.pos, "only a variable, an array element or a field can be assigned");
      return bad;
  }
}

// Turns a place into a readable value. Strings are always loaded through __krStrLoad, whether the
// place is a variable or an address.
Value Codegen::read(const Place& p) {
  if (!p.valid) return invalid();
  if (!p.direct.empty()) {
    if (p.type.kind == TypeRef::String) return {"__krStrLoad(&" + p.direct + ")", p.type};
    return {p.direct, p.type};
  }
  switch (p.type.kind) {
    case TypeRef::Float:
      return {"(*(float*)" + p.address + ")", p.type};
    case TypeRef::String:
      return {"__krStrLoad((Str*)" + p.address + ")", p.type};
    case TypeRef::Obj:
      return {"(*(Obj*)" + p.address + ")", p.type};
    default:
      // Integer words are kw-sized, so they are cast to int when read.
      return {"((int)*" + p.address + ")", p.type};
  }
}

// Gives a C statement that stores `v`, converted first to the place's type. It returns an empty
// string when either side is invalid.
std::string Codegen::store(const Place& p, Value v, const Pos& pos) {
  if (!p.valid) return "";
  v = convert(v, p.type, pos);
  if (!p.valid || !v.valid) return "";
  // An empty text constant stored is no string at all: the variable reads as "" just the same.
  if (v.c == "__krStrConst(\"\")") v.c = "0";
  if (!p.direct.empty()) {
    // String and object places are written only through their run-time store helpers, never with a
    // plain assignment.
    if (p.type.kind == TypeRef::String) return "  __krStrStore(&" + p.direct + ", " + v.c + ");\n";
    if (p.type.kind == TypeRef::Obj) return "  __krObjStore(&" + p.direct + ", " + v.c + ");\n";
    return "  " + p.direct + " = " + v.c + ";\n";
  }
  switch (p.type.kind) {
    case TypeRef::Float:
      return "  *(float*)" + p.address + " = " + v.c + ";\n";
    case TypeRef::String:
      return "  __krStrStore((Str*)" + p.address + ", " + v.c + ");\n";
    case TypeRef::Obj:
      return "  __krObjStore((Obj*)" + p.address + ", " + v.c + ");\n";
    default:
      return "  *" + p.address + " = " + v.c + ";\n";
  }
}

Value Codegen::expr(const Expr& e) {
  switch (e.kind) {
    case Expr::IntLit: {
      ConstValue c;
      c.type = kInt;
      // Goes through uint32_t, so a literal above the int32 range wraps. For example, 4294967295
      // becomes -1.
      c.i = static_cast<int32_t>(static_cast<uint32_t>(e.intValue));
      return {constC(c), kInt};
    }
    case Expr::FloatLit:
      return {floatLiteral(e.floatValue), kFloat};
    case Expr::StrLit:
      return {"__krStrConst(" + cString(e.text) + ")", kString};
    case Expr::NullLit:
      return {"((Obj)0)", {TypeRef::Obj, ""}};
    case Expr::Name: {
      // Constants come first, so a constant's name never reaches the variable lookup.
      if (const ConstValue* c = findConst(e.name)) {
        if (e.declared.kind != TypeRef::None && e.declared != c->type) {
          diag_.error(e.pos, "constant '" + e.spelling + "' is " + typeName(c->type));
          return invalid();
        }
        return {constC(*c), c->type};
      }
      bool known = scope_->locals.count(e.name) || globals_.count(e.name);
      const Variable* v = findVariable(e, true);
      if (!v) return invalid();
      // Reading a fresh local (as 0) is an idiom of the dialect: a lint, shown on request.
      if (!known && !scope_->isMain && options_.lint)
        diag_.warning(e.pos, "'" + e.spelling + "' is read before anything is assigned to it");
      return read(variablePlace(e, *v));
    }
    case Expr::Call:
      return call(e, false);
    case Expr::Field:
    case Expr::Index:
      return read(place(e, false));
    case Expr::Unary: {
      Value a = expr(*e.args[0]);
      if (!a.valid) return a;
      // Not works on any type through truth and always gives an integer 0 or 1.
      if (e.op == "not") return {"(!" + truth(a, e.pos) + ")", kInt};
      if (e.op == "~") {
        a = convert(a, kInt, e.pos);
        return a.valid ? Value{"(~" + a.c + ")", kInt} : a;
      }
      if (!isNumber(a.type)) {
        diag_.error(e.pos, "a sign needs a number, not " + typeName(a.type));
        return invalid();
      }
      // A unary plus leaves the number unchanged.
      return e.op == "-" ? Value{"(-" + a.c + ")", a.type} : a;
    }
    case Expr::Binary:
      return binary(e);
    case Expr::New:
    case Expr::First:
    case Expr::Last: {
      TypeRef t{TypeRef::Obj, e.typeName};
      if (!checkType(t, e.pos)) return invalid();
      const TypeInfo& type = types_[e.typeName];
      // New calls the type's constructor function when it has one; otherwise __krObjNew creates
      // the object from the type's descriptor.
      if (e.kind == Expr::New && !type.constructor.empty()) return {type.constructor + "()", t};
      const char* fn = e.kind == Expr::New     ? "__krObjNew"
                       : e.kind == Expr::First ? "__krObjFirst"
                                               : "__krObjLast";
      return {std::string(fn) + "(" + type.cName + ")", t};
    }
    case Expr::After:
    case Expr::Before: {
      Value o = objectOf(*e.args[0], e.kind == Expr::After ? "After" : "Before");
      if (!o.valid) return o;
      // The result keeps the operand's object type, so `After a` is an object of the same type as
      // `a`.
      return {std::string(e.kind == Expr::After ? "__krObjNext" : "__krObjPrev") + "(kl(" + o.c + "))",
              o.type};
    }
    case Expr::ObjectCast: {
      TypeRef t{TypeRef::Obj, e.typeName};
      if (!checkType(t, e.pos)) return invalid();
      // The handle is converted to an integer first, so a float or string handle is accepted.
      Value h = convert(expr(*e.args[0]), kInt, e.args[0]->pos);
      if (!h.valid) return h;
      return {"__krObjFromHandle(" + h.c + ", " + types_[e.typeName].cName + ")", t};
    }
  }
  return invalid();
}

// Object comparisons come first, then strings, then numbers.
Value Codegen::compare(Value a, Value b, const std::string& op, const Pos& pos) {
  if (!a.valid || !b.valid) return invalid();
  bool objA = a.type.kind == TypeRef::Obj, objB = b.type.kind == TypeRef::Obj;
  if (objA || objB) {
    if (!objA || !objB) {
      diag_.error(pos, "an object can only be compared with an object or Null");
      return invalid();
    }
    // Null (no type name) compares with any object type. Two named but different types are
    // refused, since they can never be equal.
    if (!a.type.typeName.empty() && !b.type.typeName.empty() && a.type.typeName != b.type.typeName) {
      diag_.error(pos,
                  "objects of types " + a.type.typeName + " and " + b.type.typeName + " are never equal");
      return invalid();
    }
    if (op != "=" && op != "<>") {
      diag_.error(pos, "objects compare only with = and <>");
      return invalid();
    }
    return {"(__krObjCompare(" + a.c + ", " + b.c + ") " + (op == "=" ? "==" : "!=") + " 0)", kInt};
  }
  std::string cop = op == "=" ? "==" : op == "<>" ? "!=" : op;
  // If either side is a string, both sides become strings. For example, `1 = "1"` compares
  // __krStrFromInt(1) with the text through __krStrCompare.
  if (a.type.kind == TypeRef::String || b.type.kind == TypeRef::String) {
    a = convert(a, kString, pos);
    b = convert(b, kString, pos);
    return {"(__krStrCompare(" + a.c + ", " + b.c + ") " + cop + " 0)", kInt};
  }
  // Otherwise a float on either side makes both sides floats, as in `1 < 2.5`, where 1 becomes
  // (float)1.
  TypeRef t = a.type.kind == TypeRef::Float || b.type.kind == TypeRef::Float ? kFloat : kInt;
  a = convert(a, t, pos);
  b = convert(b, t, pos);
  return {"(" + a.c + " " + cop + " " + b.c + ")", kInt};
}

// Literals are the only expressions treated as having a fixed value by the evaluation-order logic.
bool Codegen::isLiteral(const Expr& e) {
  return e.kind == Expr::IntLit || e.kind == Expr::FloatLit || e.kind == Expr::StrLit ||
         e.kind == Expr::NullLit;
}

bool Codegen::hasCall(const Expr& e) {
  // New counts as a call, since it may run the type's constructor. The check looks through every
  // operand recursively.
  if (e.kind == Expr::Call || e.kind == Expr::New) return true;
  for (const ExprPtr& a : e.args)
    if (hasCall(*a)) return true;
  return false;
}

std::string Codegen::inOrder(const std::vector<Value>& values, std::vector<std::string>& names) {
  // Operands are evaluated left to right, as the program reads: each goes into a temporary of a GCC
  // statement expression before the next runs.
  std::string prefix = "({ ";
  for (const Value& v : values) {
    // labelCount_ numbers the temporaries, so nested statement expressions never share a name. A
    // vector argument is held as kw*.
    names.push_back("kq" + std::to_string(++labelCount_));
    prefix += (v.vector ? std::string("kw*") : cType(v.type)) + " " + names.back() + " = " + v.c + "; ";
  }
  return prefix;
}

// Both operands are generated here, so errors on both sides are reported even when one side fails.
Value Codegen::binary(const Expr& e) {
  Value a = expr(*e.args[0]);
  Value b = expr(*e.args[1]);
  if (!a.valid || !b.valid) return invalid();
  // A temporary is used only when some side calls something and neither side is a literal. Only
  // the left operand is stored, so it runs before the right: f() + g() becomes ({ int kq1 = f();
  // (kq1 + g()); }).
  if (!(hasCall(*e.args[0]) || hasCall(*e.args[1])) || isLiteral(*e.args[0]) || isLiteral(*e.args[1]))
    return operation(e, a, b);
  std::vector<std::string> names;
  std::string prefix = inOrder({a}, names);
  Value r = operation(e, Value{names[0], a.type}, b);
  if (r.valid) r.c = prefix + r.c + "; })";
  return r;
}

Value Codegen::operation(const Expr& e, Value a, Value b) {
  const std::string& op = e.op;
  // Comparisons are handled before the object check, because they are the only operators objects
  // may use.
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=")
    return compare(a, b, op, e.pos);
  if (a.type.kind == TypeRef::Obj || b.type.kind == TypeRef::Obj) {
    diag_.error(e.pos, "an object cannot take part in '" + e.op + "'");
    return invalid();
  }
  // Logic and shifts work on integers. Floats and strings are converted, and the shift count is
  // masked to 0..31.
  if (op == "and" || op == "or" || op == "xor" || op == "shl" || op == "shr" || op == "sar") {
    a = convert(a, kInt, e.pos);
    b = convert(b, kInt, e.pos);
    if (op == "and") return {"(" + a.c + " & " + b.c + ")", kInt};
    if (op == "or") return {"(" + a.c + " | " + b.c + ")", kInt};
    if (op == "xor") return {"(" + a.c + " ^ " + b.c + ")", kInt};
    // Shl and shr shift as unsigned, so shr fills with zeros; sar shifts the signed value.
    if (op == "shl") return {"(int)((unsigned)" + a.c + " << (" + b.c + " & 31))", kInt};
    if (op == "shr") return {"(int)((unsigned)" + a.c + " >> (" + b.c + " & 31))", kInt};
    return {"(" + a.c + " >> (" + b.c + " & 31))", kInt};
  }
  // A power always uses floats, so 2 ^ 3 gives a float.
  if (op == "^") {
    a = convert(a, kFloat, e.pos);
    b = convert(b, kFloat, e.pos);
    return {"__krFPow(" + a.c + ", " + b.c + ")", kFloat};
  }
  // The plus sign concatenates when either side is a string, so "a" + 1 gives "a1".
  if (op == "+" && (a.type.kind == TypeRef::String || b.type.kind == TypeRef::String)) {
    a = convert(a, kString, e.pos);
    b = convert(b, kString, e.pos);
    return {"__krStrConcat(" + a.c + ", " + b.c + ")", kString};
  }
  // Other operators convert strings to numbers. For example, "5" - 1 is __krStrToInt("5") - 1.
  TypeRef t = a.type.kind == TypeRef::Float || b.type.kind == TypeRef::Float ? kFloat : kInt;
  a = convert(a, t, e.pos);
  b = convert(b, t, e.pos);
  // Integer division and mod go through kdiv and kmod rather than the C operators; float mod uses
  // __krFMod.
  if (op == "/" && t.kind == TypeRef::Int) return {"kdiv(" + a.c + ", " + b.c + ")", kInt};
  if (op == "mod") return {(t.kind == TypeRef::Int ? "kmod(" : "__krFMod(") + a.c + ", " + b.c + ")", t};
  return {"(" + a.c + " " + op + " " + b.c + ")", t};
}

Value Codegen::builtin(const Expr& e, bool& handled) {
  // `handled` tells the caller whether the name is a built-in at all, even when the call itself is
  // then refused.
  static const std::set<std::string> names = {"str", "int", "float", "abs", "sgn", "handle"};
  handled = names.count(e.name) > 0;
  if (!handled) return invalid();
  if (e.args.size() != 1) {
    diag_.error(e.pos, "'" + e.spelling + "' takes one value");
    return invalid();
  }
  Value v = expr(*e.args[0]);
  if (!v.valid) return v;
  const Pos& pos = e.args[0]->pos;
  if (e.name == "str")
    return v.type.kind == TypeRef::Obj ? Value{"__krObjToStr(" + v.c + ")", kString}
                                       : convert(v, kString, pos);
  if (e.name == "int") return convert(v, kInt, pos);
  if (e.name == "float") return convert(v, kFloat, pos);
  if (e.name == "handle") {
    if (v.type.kind != TypeRef::Obj) {
      diag_.error(pos, "Handle needs an object");
      return invalid();
    }
    return {"__krObjToHandle(" + v.c + ")", kInt};
  }
  // Abs and Sgn keep floats as floats and turn everything else, strings included, into integers.
  if (v.type.kind != TypeRef::Float) v = convert(v, kInt, pos);
  if (!v.valid) return v;
  bool flt = v.type.kind == TypeRef::Float;
  if (e.name == "abs") return {std::string(flt ? "__krFAbs(" : "__krAbs(") + v.c + ")", v.type};
  return {std::string(flt ? "__krFSgn(" : "__krSgn(") + v.c + ")", v.type};
}

Value Codegen::call(const Expr& e, bool statement) {
  // An array name followed by parentheses reads an element, which cannot stand alone as a
  // statement.
  if (arrays_.count(e.name) && e.parens) {
    if (statement) {
      diag_.error(e.pos, "an array element is not a statement");
      return invalid();
    }
    return read(place(e, false));
  }
  // The search order is arrays, user functions, commands, then built-ins: a user function hides a
  // command of the same name.
  auto f = functions_.find(e.name);
  if (f != functions_.end()) return callFunction(e, f->second);
  const auto& commands = commandTable();
  auto c = commands.find(e.name);
  if (c != commands.end()) {
    Value v = callCommand(e, c->second);
    // A command without a result is accepted only as a statement.
    if (v.valid && v.type.kind == TypeRef::None && !statement) {
      diag_.error(e.pos, "command '" + c->second.spelling + "' gives no value");
      return invalid();
    }
    return v;
  }
  bool handled = false;
  Value b = builtin(e, handled);
  if (handled) return b;
  unknownName(e);
  // The arguments are still generated, so errors inside them are reported too.
  for (const ExprPtr& a : e.args) expr(*a);
  return invalid();
}

// Emits a call. When some argument calls something and more than one argument is not a literal,
// each argument goes into a temporary, left to right. `leading` is written before the arguments,
// unordered.
std::string Codegen::orderedCall(const std::string& name, const Expr& e, const std::vector<Value>& values,
                                 const std::string& leading) {
  bool calls = false;
  int varying = 0;
  for (const ExprPtr& a : e.args) {
    calls = calls || hasCall(*a);
    varying += !isLiteral(*a);
  }
  // For example, F(1, g()) stays F(1, g()), but F(h(), g()) becomes ({ int kq1 = h(); int kq2 =
  // g(); F(kq1, kq2); }).
  bool later = calls && varying > 1;
  std::string args;
  if (!later) {
    for (size_t i = 0; i < values.size(); ++i) args += (i ? ", " : "") + values[i].c;
    return name + "(" + leading + args + ")";
  }
  std::vector<std::string> names;
  std::string prefix = inOrder(values, names);
  for (size_t i = 0; i < names.size(); ++i) args += (i ? ", " : "") + names[i];
  return prefix + name + "(" + leading + args + "); })";
}

Value Codegen::callFunction(const Expr& e, const FunctionInfo& f) {
  const Function& fn = *f.decl;
  // A function declared without a result type returns an integer.
  TypeRef result = fn.result.kind == TypeRef::None ? kInt : fn.result;
  if (e.declared.kind != TypeRef::None && e.declared != result) {
    diag_.error(e.pos, "function '" + fn.spelling + "' returns " + typeName(result));
    return invalid();
  }
  if (e.args.size() > fn.params.size()) {
    diag_.error(e.pos, "too many values for '" + fn.spelling + "' (it takes " +
                           std::to_string(fn.params.size()) + ")");
    return invalid();
  }
  std::vector<Value> values;
  bool ok = true;
  // Parameters are walked, not arguments, so that missing ones can take their defaults. Every
  // argument is generated before an invalid one fails the call.
  for (size_t i = 0; i < fn.params.size(); ++i) {
    const VarDecl& p = fn.params[i];
    TypeRef t = p.type.kind == TypeRef::None ? kInt : p.type;
    Value v;
    if (f.vectorSizes[i] >= 0) {
      if (i >= e.args.size()) {
        diag_.error(e.pos, "'" + fn.spelling + "' needs a vector for '" + p.spelling + "'");
        return invalid();
      }
      v = vectorArgument(*e.args[i], fn, i, f.vectorSizes[i]);
    } else if (i < e.args.size()) {
      v = convert(expr(*e.args[i]), t, e.args[i]->pos);
    } else if (p.init) {
      // A default must evaluate to a constant from the known constants; it is converted to the
      // parameter's type.
      auto c = evalConst(*p.init, [&](const std::string& n) { return findConst(n); });
      if (!c) {
        diag_.error(p.init->pos, "a default value must be a constant");
        return invalid();
      }
      v = convert(Value{constC(*c), c->type}, t, p.init->pos);
    } else {
      diag_.error(e.pos, "'" + fn.spelling + "' needs a value for '" + p.spelling + "'");
      return invalid();
    }
    ok = ok && v.valid;
    values.push_back(v);
  }
  if (!ok) return invalid();
  return {orderedCall(f.cName, e, values), result};
}

// A name that is no function, command, array or built-in: one error for each name, with the nearest
// known names, or the word that Krandle has no window or gadget commands.
void Codegen::unknownName(const Expr& e) {
  // reported_ keeps each unknown name to a single error, however often it appears.
  if (!reported_.insert(e.name).second) return;
  if (isGuiCommand(e.name)) {
    diag_.error(e.pos,
                "'" + e.spelling +
                    "' is a window or gadget command: Krandle has no GUI commands (a game draws in its one "
                    "graphics window)");
    return;
  }
  // Built-ins and the keywords of statements that look like calls when misspelt (`Typ Alien`).
  std::vector<std::string> known = {"Str",    "Int",    "Float",  "Abs",     "Sgn",     "Handle", "Type",
                                    "Global", "Local",  "Const",  "Dim",     "Data",    "Read",   "Restore",
                                    "Gosub",  "Goto",   "Return", "Repeat",  "Forever", "Until",  "While",
                                    "Wend",   "Select", "Case",   "Default", "Include", "Insert", "Delete"};
  // Candidates are the built-ins and keywords above, every command, every user function and every
  // array.
  for (const auto& [name, c] : commandTable()) known.push_back(c.spelling);
  for (const auto& [name, f] : functions_) known.push_back(f.decl->spelling);
  for (const auto& [name, a] : arrays_) known.push_back(name);
  std::string message = "unknown function, command or array '" + e.spelling + "'";
  const std::vector<std::string> near = nearestNames(e.name, known);
  // Suggestions are joined as " (did you mean A, B or C?)"; without any, the message ends at the
  // name.
  for (size_t i = 0; i < near.size(); ++i)
    message += (i == 0 ? " (did you mean " : i + 1 == near.size() ? " or " : ", ") + near[i];
  diag_.error(e.pos, near.empty() ? message : message + "?)");
}

// The element block of the vector that `base` names (a variable or a field), its element count and
// element type. False when it names no vector; `reported` when an error about it was reported already.
bool Codegen::vectorBlock(const Expr& base, std::string& block, int& size, TypeRef& type, bool& reported) {
  if (base.kind == Expr::Name) {
    // A constant is never a vector. Passing false means that no implicit local is created while
    // looking for one.
    const Variable* v = findConst(base.name) ? nullptr : findVariable(base, false);
    reported = v && v->broken;
    if (!v || v->broken || v->vectorSize < 0) return false;
    block = v->cName;
    size = v->vectorSize;
    type = v->type;
    return true;
  }
  if (base.kind != Expr::Field) return false;
  std::string fieldsC;
  const FieldInfo* f = field(base, fieldsC);
  // A failed field lookup has already reported its error, and so has a broken field.
  reported = !f || f->broken;
  if (reported || f->vectorSize < 0) return false;
  // A field vector's block is the pointer held in the field's word.
  block = "(kw*)" + fieldsC + "[" + std::to_string(f->index) + "]";
  size = f->vectorSize;
  type = f->type;
  return true;
}

// A vector passed to a vector parameter: a Local, Global or field vector of the same size and element
// type, passed by reference.
Value Codegen::vectorArgument(const Expr& arg, const Function& fn, size_t param, int size) {
  const VarDecl& p = fn.params[param];
  const TypeRef want = p.type.kind == TypeRef::None ? kInt : p.type;
  // A size of 0 means that the parameter's declaration was refused already, so no further error is
  // given.
  if (size == 0) return invalid();  // the parameter's own size was refused
  std::string block;
  int got = -1;
  TypeRef type;
  bool reported = false;
  vectorBlock(arg, block, got, type, reported);
  if (reported) return invalid();
  const std::string wanted =
      "'" + fn.spelling + "' takes a vector of " + elementsText(size, want) + " for '" + p.spelling + "'";
  if (block.empty()) {
    diag_.error(arg.pos, wanted + " (a Local, Global or field vector)");
    return invalid();
  }
  // Both the element count and the element type must match. For example, a vector of 3 floats
  // passed for 4 integers reports "this one holds 3 floats".
  if (got != size || type != want) {
    diag_.error(arg.pos, wanted + "; this one holds " + elementsText(got, type));
    return invalid();
  }
  Value v{block, type};
  // Marked as a vector so that inOrder holds it in a kw* temporary.
  v.vector = true;
  return v;
}

Value Codegen::callCommand(const Expr& e, const Command& c) {
  if (e.args.size() > c.params.size()) {
    // Other versions of the dialect take more arguments for some commands (`HidePointer 0`,
    // `LoadImage(f, flags)`): the extra ones are checked as expressions, then left out.
    const size_t extra = e.args.size() - c.params.size();
    diag_.warning(e.args[c.params.size()]->pos,
                  "'" + c.spelling + "' takes " + std::to_string(c.params.size()) +
                      (c.params.size() == 1 ? " value" : " values") + ": the extra " + std::to_string(extra) +
                      (extra == 1 ? " is" : " are") + " ignored");
    std::string discarded;
    // Each extra argument is generated only so that errors inside it are reported; its C text is
    // dropped.
    for (size_t i = c.params.size(); i < e.args.size(); ++i) discarded += expr(*e.args[i]).c;
  }
  std::vector<Value> values;
  bool ok = true;
  for (size_t i = 0; i < c.params.size(); ++i) {
    const CommandParam& p = c.params[i];
    // A parameter's type comes from its suffix character: % for integer, # for float, anything
    // else for string.
    TypeRef t = p.type == '%' ? kInt : p.type == '#' ? kFloat : kString;
    Value v;
    if (i < e.args.size()) {
      v = convert(expr(*e.args[i]), t, e.args[i]->pos);
    } else if (p.hasDefault) {
      // A missing argument takes the command's default text, parsed into a literal of the
      // parameter's type.
      if (t.kind == TypeRef::String)
        v = {"__krStrConst(" + cString(p.defaultText) + ")", t};
      else if (t.kind == TypeRef::Float)
        v = {floatLiteral(std::strtof(p.defaultText.c_str(), nullptr)), t};
      else
        v = {"(" + std::to_string(std::strtol(p.defaultText.c_str(), nullptr, 10)) + ")", t};
    } else {
      diag_.error(e.pos, "'" + c.spelling + "' needs a value for '" + p.name + "'");
      return invalid();
    }
    ok = ok && v.valid;
    values.push_back(v);
  }
  if (!ok) return invalid();
  // Commands that are actually called are recorded in usedCommands_.
  usedCommands_.insert(e.name);
  std::string callText;
  auto view = e.args.empty() || e.args[0]->kind != Expr::Name ? scope_->bankViews.end()
                                                              : scope_->bankViews.find(e.args[0]->name);
  // The inline form needs a first argument that names a bank with a view in this scope, a
  // bank-access command, and a handle whose C text holds no parenthesis.
  if (view != scope_->bankViews.end() && isBankAccess(e.name) && values[0].c.find('(') == std::string::npos) {
    // Peek or Poke of a bank whose view a loop holds: inline inside the bank, the command elsewhere.
    scope_->bankViewHandles.emplace(view->second, values[0].c);
    callText = orderedCall("k" + e.name, e, values, view->second + ", " + c.linkName + ", ");
  } else {
    callText = orderedCall(c.linkName, e, values);
  }
  // A result character other than %, # or $ means the command gives no value.
  TypeRef result = c.result == '%' ? kInt : c.result == '#' ? kFloat : c.result == '$' ? kString : TypeRef{};
  if (e.declared.kind != TypeRef::None && e.declared != result) {
    diag_.error(e.pos, "command '" + c.spelling + "' does not return " + typeName(e.declared));
    return invalid();
  }
  return {callText, result};
}

}  // namespace basic
