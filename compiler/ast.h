// The syntax tree of a program: expressions, statements, and the declarations the parser collects.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/source.h"

namespace basic {

// A declared type: the suffix of a name. Obj names a custom type (lower case).
struct TypeRef {
  enum Kind { None, Int, Float, String, Obj } kind = None;
  std::string typeName;  // for Obj
  bool operator==(const TypeRef& o) const { return kind == o.kind && typeName == o.typeName; }
  bool operator!=(const TypeRef& o) const { return !(*this == o); }
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  enum Kind {
    IntLit,
    FloatLit,
    StrLit,
    NullLit,
    Name,    // a variable or constant: name, declared
    Call,    // name(args): a Dim array, a function, a command or a built-in
    Field,   // args[0]\name
    Index,   // args[0][args[1]]: a vector element
    Unary,   // op args[0]
    Binary,  // args[0] op args[1]
    New,
    First,
    Last,  // typeName
    After,
    Before,      // args[0]
    ObjectCast,  // Object.typeName(args[0])
  } kind;
  Pos pos;
  std::string name;      // lower case
  std::string spelling;  // as written
  TypeRef declared;      // suffix written at this use (None if none)
  std::string op;        // lower case operator or keyword
  std::string typeName;
  int64_t intValue = 0;
  float floatValue = 0;
  std::string text;
  bool parens = false;  // a Call written with parentheses
  std::vector<ExprPtr> args;
  int height = 1;  // levels of the tree from here down (1: no arguments); the parser bounds it
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// One declared name in Global, Local, Field, Dim or a parameter list.
struct VarDecl {
  Pos pos;
  std::string name, spelling;
  TypeRef type;               // None: no suffix written (integer)
  ExprPtr init;               // Global/Local initialiser, parameter default
  std::vector<ExprPtr> dims;  // Dim bounds
  ExprPtr vectorSize;         // name[n]
};

struct Stmt {
  enum Kind {
    Assign,    // target = value
    CallStmt,  // a command or function as a statement: expr (a Call)
    If,        // cond, body, elseBody
    While,
    Repeat,   // cond (Repeat: null for Forever)
    For,      // target(var), value(from), to, step, body
    ForEach,  // target(var), typeName
    Exit,
    Goto,
    Gosub,
    Return,
    Label,
    End,
    Stop,
    Select,  // value, cases (each: values + body), elseBody (Default)
    GlobalDecl,
    LocalDecl,
    ConstDecl,
    Dim,
    Data,
    Read,
    Restore,
    Delete,
    DeleteEach,
    Insert,  // Insert: value Before/After(op) to
  } kind;
  Pos pos;
  ExprPtr target, value, to, step, cond;
  std::string name;  // label, type name, Insert's "before"/"after"
  Block body, elseBody;
  struct Case {
    Pos pos;
    std::vector<ExprPtr> values;
    Block body;
  };
  std::vector<Case> cases;
  bool hasDefault = false;
  std::vector<VarDecl> decls;
  std::vector<ExprPtr> items;  // Data items, Read targets
};

struct Function {
  Pos pos;
  std::string name, spelling;
  TypeRef result;
  std::vector<VarDecl> params;
  Block body;
};

struct TypeDecl {
  Pos pos;
  std::string name, spelling;
  std::vector<VarDecl> fields;
};

struct Program {
  Block main;  // top-level statements in order (Data and labels included)
  std::vector<Function> functions;
  std::vector<TypeDecl> types;
};

}  // namespace basic
