// The code generator's state and its parts, shared by codegen*.cpp.
#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/ast.h"
#include "compiler/codegen.h"
#include "compiler/command_table.h"
#include "compiler/constants.h"

namespace basic {

// A value in C: an expression of the value's C type. A string value is a new StringObject that the
// consumer owns; an object value is a borrowed reference.
struct Value {
  std::string c;
  TypeRef type;
  bool valid = true;
  bool vector = false;  // a vector's element block passed by reference (type: the element type)
};

// A variable, parameter or global.
struct Variable {
  std::string cName;
  std::string spelling;    // as the program writes it (the debugger shows it)
  TypeRef type;            // element type for vectors
  int vectorSize = -1;     // elements of a vector variable, else -1
  std::string vectorDesc;  // its VectorType descriptor
  bool broken = false;     // declared with an error already reported: uses report nothing more
};

// An assignable place: a plain C variable (direct) or a pointer to a 32-bit word (address).
struct Place {
  std::string direct, address;
  TypeRef type;
  bool valid = true;
};

struct FieldInfo {
  std::string name;
  TypeRef type;
  int index = 0;
  int vectorSize = -1;
  std::string vectorDesc;
  bool broken = false;         // a vector whose size was refused: uses report nothing more
  const Expr* init = nullptr;  // the initial value that New sets, if any
};

struct TypeInfo {
  const TypeDecl* decl = nullptr;
  std::string cName;  // _t + name
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, int> fieldIndex;  // a field's place in `fields` by its name
  std::string constructor;  // the C function that makes an object with its fields' initial values
};

struct ArrayInfo {
  std::string cName;    // the array record (_a + name)
  std::string extents;  // its extents, which the index checks compare with (kax_ + name)
  TypeRef type;
  size_t dims = 0;
  std::string spelling;  // as the program writes it (the debugger shows it)
};

struct FunctionInfo {
  const Function* decl = nullptr;
  std::string cName;
  int debugIndex = 0;
  std::vector<int> vectorSizes;  // elements of each vector parameter, -1 for the others
};

// A name that an assignment made an implicit local, and where.
struct Assigned {
  std::string name, spelling;
  Pos pos;
};

// One function (or the main program) being written.
struct Scope {
  std::map<std::string, Variable> locals;
  std::string declarations;  // C declarations of every local and hidden temporary
  std::string cleanup;       // releases strings and objects and frees vectors at the exit
  std::string setup;         // allocates vectors, takes parameter references
  std::set<std::string> labels;
  std::vector<std::pair<std::string, Pos>> gotos;
  std::vector<std::string> loopExits;  // C labels that Exit jumps to
  TypeRef result;
  bool isMain = false;
  int temps = 0;
  std::map<std::string, Assigned> assignedImplicitly;  // implicit locals that an assignment created
  std::set<std::string> loopCounters;                  // implicit locals that a For loop created
  // Bank handles (variables) whose view an enclosing loop holds, and the C temporary of each; and the
  // handle's C expression for each view the loop's Peeks and Pokes use.
  std::map<std::string, std::string> bankViews;
  std::map<std::string, std::string> bankViewHandles;
};

class Codegen {
 public:
  Codegen(const Program& program, const Sources& sources, Diagnostics& diagnostics,
          const CodegenOptions& options)
      : program_(program), sources_(sources), diag_(diagnostics), options_(options) {}
  std::string run();

 private:
  // codegen.cpp: declarations and the file
  void collectTypes();
  void collectGlobals(const Block& block);
  void collectConsts(const Block& block);
  void collectDims(const Block& block);
  void collectData(const Block& block);
  void collectFunctions();
  std::string typeDescriptors();
  std::string constructors();
  void forgottenGlobals(const Scope& main);
  std::string emitFunction(const FunctionInfo& f);
  std::string emitMain();
  std::string vectorDescriptor(const TypeRef& element, int size);
  std::string descriptorOf(const TypeRef& t);
  bool checkType(const TypeRef& t, const Pos& pos);
  int vectorSize(const Expr* e, const Pos& pos);
  std::string cString(const std::string& bytes);
  std::string floatLiteral(float f);
  std::string constC(const ConstValue& c);
  const ConstValue* findConst(const std::string& name) const;
  std::string declareTemp(const TypeRef& t, bool release);
  Variable declareLocal(const std::string& name, TypeRef type, const Pos& pos, int vectorSize);
  static std::string cType(const TypeRef& t);
  static std::string typeName(const TypeRef& t);
  std::string finishBody(Scope& scope, const std::string& body);

  // codegen_debug.cpp: what a debugger reads of a program compiled with --debug
  std::string debugFrame(const Scope& scope);
  static std::string debugFramePop();
  std::string debugInfo();
  std::string spellingAt(const Pos& pos, const std::string& name) const;

  // codegen_expr.cpp: expressions and places
  Value expr(const Expr& e);
  Value convert(Value v, const TypeRef& to, const Pos& pos);
  Value binary(const Expr& e);
  Value operation(const Expr& e, Value a, Value b);
  static bool hasCall(const Expr& e);
  static bool isLiteral(const Expr& e);
  std::string inOrder(const std::vector<Value>& values, std::vector<std::string>& names);
  std::string orderedCall(const std::string& name, const Expr& e, const std::vector<Value>& values,
                          const std::string& leading = "");
  Value compare(Value a, Value b, const std::string& op, const Pos& pos);
  Value call(const Expr& e, bool statement);
  Value callCommand(const Expr& e, const Command& c);
  Value callFunction(const Expr& e, const FunctionInfo& f);
  Value builtin(const Expr& e, bool& handled);
  Value read(const Place& p);
  std::string store(const Place& p, Value v, const Pos& pos);
  Place place(const Expr& e, bool forWrite);
  Place variablePlace(const Expr& e, const Variable& v);
  Place fieldPlace(const std::string& fieldsC, const FieldInfo& f);
  std::string boundsCheck(const std::string& index, const std::string& extent, const std::string& name,
                          size_t dimension, bool vector);
  bool vectorBlock(const Expr& base, std::string& block, int& size, TypeRef& type, bool& reported);
  Value vectorArgument(const Expr& arg, const Function& fn, size_t param, int size);
  void unknownName(const Expr& e);
  const Variable* findVariable(const Expr& e, bool create);
  const FieldInfo* field(const Expr& e, std::string& fieldsC);
  std::string truth(Value v, const Pos& pos);
  Value objectOf(const Expr& e, const char* what);
  Value invalid() { return Value{"0", {TypeRef::Int, ""}, false}; }

  // codegen_stmt.cpp: statements
  void block(const Block& b, std::string& out);
  void statement(const Stmt& s, std::string& out);
  void assignment(const Stmt& s, std::string& out);
  void forLoop(const Stmt& s, std::string& out);
  void forEach(const Stmt& s, std::string& out);
  void loopVariableCreated(const std::string& name);
  void select(const Stmt& s, std::string& out);
  void declaration(const Stmt& s, std::string& out);
  void dim(const Stmt& s, std::string& out);
  void debugStmt(const Pos& pos, std::string& out);
  std::string newLabel(const char* stem) { return stem + std::to_string(++labelCount_); }

  const Program& program_;
  const Sources& sources_;
  Diagnostics& diag_;
  CodegenOptions options_;

  std::map<std::string, TypeInfo> types_;
  std::map<std::string, Variable> globals_;
  std::vector<std::string> globalOrder_;
  std::map<std::string, ConstValue> consts_;
  std::map<std::string, ArrayInfo> arrays_;
  std::map<std::string, FunctionInfo> functions_;
  std::vector<std::string> functionOrder_;
  std::map<std::string, int> dataLabels_;
  std::vector<ConstValue> data_;
  std::set<std::string> usedCommands_;
  std::set<std::string> reported_;          // unknown names and types already reported once
  std::vector<Assigned> functionAssigned_;  // assignedImplicitly of every function
  std::string vectorDescs_;
  int vectorDescCount_ = 0;
  Scope* scope_ = nullptr;
  int labelCount_ = 0;
  std::set<std::pair<int, int>> debugLines_;  // (file, line) of every statement with a debug hook
  int depth_ = 0;
};

}  // namespace basic
