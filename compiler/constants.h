// Constant expressions: Const values, parameter defaults, vector sizes, Data items and For steps are
// evaluated at compile time with the run-time's arithmetic (32-bit wrapping integers, 32-bit floats).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "compiler/ast.h"

namespace basic {

struct ConstValue {
  TypeRef type;  // Int, Float, String, or Obj with an empty type name for Null
  int32_t i = 0;
  float f = 0;
  std::string s;
};

// Looks a name up among the constants defined so far.
using ConstLookup = std::function<const ConstValue*(const std::string& name)>;

// The value of `e`, or nothing when it is not a constant expression (no error is reported).
std::optional<ConstValue> evalConst(const Expr& e, const ConstLookup& lookup);

// The text of a number as the run-time writes it.
std::string intText(int32_t v);

}  // namespace basic
