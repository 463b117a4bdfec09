// The variables of a program compiled with --debug, read from its memory while it is stopped: the
// globals and Dim arrays of its debug table (__DEBUGINFO, see compiler/codegen_debug.cpp), the locals of
// each frame, and the children of objects, vectors and arrays. A value with children gets a reference
// that stays valid until the program runs again.
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace dap {

using json = nlohmann::json;

class ProgramVariables {
 public:
  // Reads the table's constant parts (names, types, lines with code). A null table: nothing is known.
  void load(const intptr_t* table);
  bool loaded() const { return table_ != nullptr; }
  // Lines with code, by file index.
  const std::map<int, std::set<int>>& codeLines() const { return lines_; }

  // The references of a stop: frame `innermost` (0 the innermost) gets its locals (none when the frames
  // are gone: after a hardware fault); the globals are the same for every frame.
  int localsOf(size_t innermost, bool framesLive);
  int globals();
  // The children of a reference, `start` and `count` as a client pages them (count 0: all, up to a
  // limit). False when the reference is unknown.
  bool children(int reference, size_t start, size_t count, json& out);
  // Forgets every reference: the program is about to run.
  void reset() { containers_.clear(); }

 private:
  struct Container {
    enum Kind { Locals, Globals, Object, Vector, Array } kind;
    const void* at = nullptr;        // the frame, the object record, the vector's block, the array record
    const intptr_t* type = nullptr;  // the vector's type descriptor
    std::vector<int32_t> prefix;     // the array indices fixed so far
  };
  struct TypeNames {
    std::string name;
    std::vector<std::string> fields;
  };

  int add(Container c);
  // One variable: its name, value, type and (when it has children) its reference.
  json variable(const std::string& name, const void* address, intptr_t kind, const intptr_t* type);
  json arrayVariable(const std::string& name, const void* record);
  void arrayChildren(const Container& c, size_t start, size_t count, json& out);
  const TypeNames* typeNames(const void* type) const;

  const intptr_t* table_ = nullptr;
  const intptr_t* const* frameTop_ = nullptr;
  std::vector<const intptr_t*> globals_;  // each points at a global's three words
  std::vector<const intptr_t*> arrays_;   // each points at an array's two words
  std::map<const void*, TypeNames> types_;
  std::map<int, std::set<int>> lines_;
  std::vector<Container> containers_;
};

}  // namespace dap
