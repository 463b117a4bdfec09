// Constant expressions.
#include "compiler/constants.h"

#include <cmath>
#include <cstring>

namespace basic {

namespace {

ConstValue ofInt(int32_t v) {
  ConstValue c;
  c.type.kind = TypeRef::Int;
  c.i = v;
  return c;
}
ConstValue ofFloat(float v) {
  ConstValue c;
  c.type.kind = TypeRef::Float;
  c.f = v;
  return c;
}

// Round to nearest, ties to even, as the FPU converts.
int32_t roundToInt(float f) {
  // NaN fails both comparisons, so NaN and anything outside the int32 range give INT32_MIN: 3e9
  // gives -2147483648. std::nearbyint follows the current rounding mode, so 2.5 gives 2 and 3.5
  // gives 4 under the default mode.
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(f)));
}

float asFloat(const ConstValue& c) { return c.type.kind == TypeRef::Float ? c.f : static_cast<float>(c.i); }
int32_t asInt(const ConstValue& c) { return c.type.kind == TypeRef::Float ? roundToInt(c.f) : c.i; }

// Integer arithmetic goes through uint32_t so that overflow wraps as the language defines it for
// unsigned types: 2147483647 + 1 gives -2147483648.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

std::string intText(int32_t v) { return std::to_string(v); }

std::optional<ConstValue> evalConst(const Expr& e, const ConstLookup& lookup) {
  switch (e.kind) {
    case Expr::IntLit:
      // The lexer may hand over values up to 4294967295, and taking the 32-bit pattern turns that
      // one into -1.
      return ofInt(s(static_cast<uint32_t>(e.intValue)));
    case Expr::FloatLit:
      return ofFloat(e.floatValue);
    case Expr::StrLit: {
      ConstValue c;
      c.type.kind = TypeRef::String;
      c.s = e.text;
      return c;
    }
    case Expr::NullLit: {
      ConstValue c;
      c.type.kind = TypeRef::Obj;
      return c;
    }
    case Expr::Name: {
      const ConstValue* c = lookup(e.name);
      if (!c) return std::nullopt;
      return *c;
    }
    case Expr::Unary: {
      auto a = evalConst(*e.args[0], lookup);
      if (!a || a->type.kind == TypeRef::String || a->type.kind == TypeRef::Obj) return std::nullopt;
      if (e.op == "+") return a;
      // Negating through unsigned arithmetic keeps -(-2147483648) at -2147483648 instead of
      // overflowing.
      if (e.op == "-") return a->type.kind == TypeRef::Float ? ofFloat(-a->f) : ofInt(s(0u - u(a->i)));
      // A float operand is rounded first: ~2.5 works on 2 and gives -3.
      if (e.op == "~") return ofInt(~asInt(*a));
      // The result is always 1 or 0, and for a float only an exact zero counts as false.
      if (e.op == "not") return ofInt(a->type.kind == TypeRef::Float ? a->f == 0 : a->i == 0);
      return std::nullopt;
    }
    case Expr::Binary: {
      auto a = evalConst(*e.args[0], lookup);
      auto b = evalConst(*e.args[1], lookup);
      if (!a || !b || a->type.kind == TypeRef::Obj || b->type.kind == TypeRef::Obj) return std::nullopt;
      const std::string& op = e.op;
      bool str = a->type.kind == TypeRef::String || b->type.kind == TypeRef::String;
      if (str) {
        // Strings fold only when both sides are strings joined by '+'. "a" + 1 or "a" = "a" is
        // left for run time.
        if (a->type.kind != TypeRef::String || b->type.kind != TypeRef::String || op != "+")
          return std::nullopt;
        ConstValue c = *a;
        c.s += b->s;
        return c;
      }
      // One float operand makes the operation a float one: 1 + 0.5 gives the float 1.5.
      bool flt = a->type.kind == TypeRef::Float || b->type.kind == TypeRef::Float;
      if (op == "+" || op == "-" || op == "*") {
        if (flt) {
          float x = asFloat(*a), y = asFloat(*b);
          return ofFloat(op == "+" ? x + y : op == "-" ? x - y : x * y);
        }
        uint32_t x = u(a->i), y = u(b->i);
        return ofInt(s(op == "+" ? x + y : op == "-" ? x - y : x * y));
      }
      if (op == "/" || op == "mod") {
        if (flt) {
          float x = asFloat(*a), y = asFloat(*b);
          // A float division by zero is folded by IEEE rules into an infinity or NaN rather than
          // refused.
          if (op == "/") return ofFloat(x / y);
          return ofFloat(static_cast<float>(std::fmod(static_cast<double>(x), static_cast<double>(y))));
        }
        if (b->i == 0) return std::nullopt;  // left to run time, where it is an error
        // Dividing INT32_MIN by -1 would overflow in C++. Dividing by -1 is therefore done as
        // wrapping negation, and the remainder is always 0.
        if (b->i == -1) return ofInt(op == "/" ? s(0u - u(a->i)) : 0);
        // C++ division truncates toward zero: -7 / 2 gives -3 and -7 mod 2 gives -1.
        return ofInt(op == "/" ? a->i / b->i : a->i % b->i);
      }
      // Powers are always float, even for two integers: 2 ^ 3 gives the float 8.
      if (op == "^")
        return ofFloat(
            static_cast<float>(std::pow(static_cast<double>(asFloat(*a)), static_cast<double>(asFloat(*b)))));
      // Bitwise operators and shifts round float operands: 2.5 and 3 gives 2 and 3, which is 2.
      int32_t x = asInt(*a), y = asInt(*b);
      if (op == "and") return ofInt(x & y);
      if (op == "or") return ofInt(x | y);
      if (op == "xor") return ofInt(x ^ y);
      // Shift counts use only their low five bits, so shl 33 acts as shl 1. shr fills with zeros
      // (-1 shr 28 gives 15), while sar copies the sign (-1 sar 28 gives -1).
      if (op == "shl") return ofInt(s(u(x) << (y & 31)));
      if (op == "shr") return ofInt(s(u(x) >> (y & 31)));
      if (op == "sar") return ofInt(x >> (y & 31));
      // Comparisons give 1 or 0. They compare as floats when either side is a float, so 1 = 1.0
      // gives 1.
      if (flt) {
        float p = asFloat(*a), q = asFloat(*b);
        if (op == "=") return ofInt(p == q);
        if (op == "<>") return ofInt(p != q);
        if (op == "<") return ofInt(p < q);
        if (op == ">") return ofInt(p > q);
        if (op == "<=") return ofInt(p <= q);
        if (op == ">=") return ofInt(p >= q);
      }
      if (op == "=") return ofInt(a->i == b->i);
      if (op == "<>") return ofInt(a->i != b->i);
      if (op == "<") return ofInt(a->i < b->i);
      if (op == ">") return ofInt(a->i > b->i);
      if (op == "<=") return ofInt(a->i <= b->i);
      if (op == ">=") return ofInt(a->i >= b->i);
      return std::nullopt;
    }
    // Any other expression kind, such as a call, is not constant.
    default:
      return std::nullopt;
  }
}

}  // namespace basic
