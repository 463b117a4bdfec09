// Index checks that a For loop's bounds prove. In `For i = a To b` whose body reads or writes `x(i)` or
// `v[i]`, every check of i passes when the whole range a..b lies inside the extent. The loop is then
// written twice: a copy without those checks, run when the range is proven before the loop starts, and
// the checked loop otherwise, so an index out of range is still caught at the very element that is.
// This holds only while nothing in the body can change i, the extents or the arrays: no assignment or
// Read of i, no Dim, no call of a function of the program, no jump out to code that could (Goto,
// Gosub), no Stop (the debugger may change variables there).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "compiler/ast.h"

namespace basic {

// Whether `body` leaves the variable `name` (lower case), the arrays and their extents, and the banks
// as they were on entry (a loop's counter; a bank handle, whose bank FreeBank alone takes away).
// `isFunction` says whether a called name is one of the program's functions.
bool loopBodyKeeps(const Block& body, const std::string& name,
                   const std::function<bool(const std::string&)>& isFunction);

// Whether a command name is a Peek or a Poke (lower case).
bool isBankAccess(const std::string& command);

// The variables that Peeks and Pokes in `body` name as their bank.
std::vector<std::string> bankHandlesIn(const Block& body);

// The checks a loop's generated C makes of the index `var` (the loop variable's C name), as written by
// the code generator: `ka(var, EXTENT)` against a Dim array's extent, `kv(BLOCK, var, N)` against a
// vector of N elements held in a plain variable.
struct ProvenIndexes {
  std::string unchecked;            // the body's C with those checks taken out (its labels renamed)
  std::vector<std::string> limits;  // the extents the range must lie below (C expressions)
};

// The unchecked copy of `bodyC`, or false when the body checks no index of `var`. The labels the body
// defines get `suffix` (unique to the loop) in the copy.
bool provenIndexes(const std::string& bodyC, const std::string& var, const std::string& suffix,
                   ProvenIndexes& out);

}  // namespace basic
