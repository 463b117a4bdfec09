// Trigonometry in degrees and the elementary functions.
//
// Each result is computed in double precision from the single-precision argument and rounded once to
// single precision on return. The degree conversions multiply by the single-precision factors, but the
// product is kept in double: Sin(180) is sin(180 * 0.0174532924...) = 2.43e-8, which is what programs
// have always printed (rounding the product first would give -8.74e-8).
#include "commands/math/math_commands.h"

#include <cmath>

#include "runtime/x87_precision.h"

namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLog10Of2 = 0.30102999566398119521;

double toRadians(float degrees) { return static_cast<double>(degrees) * kDegreesToRadians; }
float toDegrees(double radians) { return static_cast<float>(radians * kRadiansToDegrees); }

}  // namespace

float sinCommand(float degrees) {
  FullX87Precision full;
  return static_cast<float>(std::sin(toRadians(degrees)));
}

float cosCommand(float degrees) {
  FullX87Precision full;
  return static_cast<float>(std::cos(toRadians(degrees)));
}

float tanCommand(float degrees) {
  FullX87Precision full;
  return static_cast<float>(std::tan(toRadians(degrees)));
}

float aSin(float value) {
  FullX87Precision full;
  return toDegrees(std::asin(static_cast<double>(value)));
}

float aCos(float value) {
  FullX87Precision full;
  return toDegrees(std::acos(static_cast<double>(value)));
}

float aTan(float value) {
  FullX87Precision full;
  return toDegrees(std::atan2(static_cast<double>(value), 1.0));
}

float aTan2(float y, float x) {
  FullX87Precision full;
  return toDegrees(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float sqr(float value) {
  FullX87Precision full;
  return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

float floorCommand(float value) {
  FullX87Precision full;
  return static_cast<float>(std::floor(static_cast<double>(value)));
}

float ceilCommand(float value) {
  FullX87Precision full;
  return static_cast<float>(std::ceil(static_cast<double>(value)));
}

float expCommand(float value) {
  FullX87Precision full;
  return static_cast<float>(std::exp(static_cast<double>(value)));
}

// The logarithms go through log2 and the constant factor, as the processor's own instruction does.
float logCommand(float value) {
  FullX87Precision full;
  return static_cast<float>(kLn2 * std::log2(static_cast<double>(value)));
}

float log10Command(float value) {
  FullX87Precision full;
  return static_cast<float>(kLog10Of2 * std::log2(static_cast<double>(value)));
}
