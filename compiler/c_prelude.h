// The fixed start of every generated C file: the value types, the run-time's helper routines and the
// small inline pieces that compiled statements use (checked field, element and vector access, integer
// division that reports a zero divisor, rounding float to integer to nearest, ties to even).
#pragma once
#include <string>

namespace basic {

// How the generated C reaches the run-time's routines and data.
enum class Linkage {
  Module,     // an i386 module image: plain external names, resolved by the module linker
  LinkTable,  // a native shared object: one function pointer per routine, filled by the loader from the
              // registry before the program starts (see LinkTableWriter)
};

// Collects the run-time routines a program calls and writes their declarations for a linkage. With a
// link table it also writes the table itself: __krLinkNames (the link names, each ended by a NUL, the
// list by an empty name) and __krLinkSlots (the address of each name's pointer, in the same order).
class LinkTableWriter {
 public:
  explicit LinkTableWriter(Linkage linkage) : linkage_(linkage) {}
  // One routine: result type, link name and parameter list as C spells them.
  std::string declare(const std::string& result, const std::string& name, const std::string& params);
  std::string table() const;

 private:
  Linkage linkage_;
  std::string names_, slots_;
};

// The prelude for a linkage; its helper routines are declared through `links`.
std::string cPrelude(Linkage linkage, LinkTableWriter& links);

}  // namespace basic
