// What an editor needs to know about one program: the compiler's diagnostics, and every name the
// program declares (functions, globals, constants, arrays, types, fields, labels, parameters and
// locals) with the places where it is declared and used. Built by running the compiler's front end
// (parser and name resolution, no C compiler) on a main file and its includes, where texts that an
// editor holds unsaved stand in for the files on disk.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler/ast.h"
#include "compiler/source.h"

namespace lsp {

enum class SymbolKind { Function, Global, Const, Array, Type, Field, Label, Local, Param };

// A name in a source file: byte columns from 1, as the compiler counts them.
struct NamePlace {
  int file = -1;
  int line = 0;
  int column = 0;
  int length = 0;
};

struct Symbol {
  SymbolKind kind = SymbolKind::Global;
  std::string name;      // lower case
  std::string spelling;  // as declared
  NamePlace at;          // the name where it is declared
  std::string detail;    // the declaration as a person reads it: "Function Move#(dx#, dy# = 0)"
  std::string typeName;  // custom type of a variable, field or function result (lower case), or ""
  int scope = -1;        // functions' index in `symbols` for parameters and locals, else -1
  int owner = -1;        // the type's index in `symbols` for a field
  std::vector<std::string> parameters;  // a function's parameters as declared: "b# = 1.5"
};

// One mention of a symbol in the source.
struct Occurrence {
  NamePlace at;
  int symbol = -1;
  bool declaration = false;
};

// The lines a function's body takes in its file.
struct FunctionSpan {
  int symbol = -1;
  int file = -1;
  int firstLine = 0;
  int lastLine = 0;
};

class ProgramIndex {
 public:
  // Compiles `mainPath` as far as the front end goes; `unsaved` maps canonical paths to texts that
  // replace the files' contents.
  static std::unique_ptr<ProgramIndex> build(const std::string& mainPath,
                                             const std::map<std::string, std::string>& unsaved);

  const basic::Sources& sources() const { return *sources_; }
  const std::vector<basic::Diagnostic>& diagnostics() const { return diagnostics_; }
  const std::vector<Symbol>& symbols() const { return symbols_; }
  const std::vector<Occurrence>& occurrences() const { return occurrences_; }
  // The canonical path of each source file, by file index.
  const std::vector<std::string>& canonicalPaths() const { return canonical_; }
  int fileOf(const std::string& canonicalPath) const;

  // The occurrence whose name covers (file, line, column), or null.
  const Occurrence* occurrenceAt(int file, int line, int column) const;
  // The function whose body holds the line, or -1.
  int functionAt(int file, int line) const;
  // The symbol a plain name means at a place: a local or parameter of the function there, else a
  // program-wide declaration of the name; -1 when the program declares none.
  int resolve(const std::string& name, int file, int line, bool call) const;
  // Every mention of a symbol, its declaration first.
  std::vector<const Occurrence*> mentions(int symbol) const;
  // The fields of a type symbol.
  std::vector<int> fieldsOf(int typeSymbol) const;
  // The type symbol of a lower-case type name, or -1.
  int typeNamed(const std::string& name) const;

 private:
  friend class IndexBuilder;
  std::unique_ptr<basic::Sources> sources_;
  std::vector<basic::Diagnostic> diagnostics_;
  std::vector<Symbol> symbols_;
  std::vector<Occurrence> occurrences_;  // by file, line and column
  std::vector<FunctionSpan> functions_;
  std::vector<std::string> canonical_;
  std::multimap<std::string, int> byName_;             // program-wide symbols (no locals, fields or labels)
  std::map<std::pair<int, std::string>, int> scoped_;  // (function, name) of parameters and locals
  std::map<int, std::vector<int>> fields_;             // fields by their type
  std::map<std::string, int> labels_;
};

// The canonical form of a path that Sources uses to recognise a file: the real path where the file
// exists, the path as given where it does not.
std::string canonicalPath(const std::string& path);

}  // namespace lsp
