// Trigonometry in degrees and the elementary functions of the math module.
#pragma once
#include <bit>
#include <cstdint>

// pi/180 and 180/pi as the single-precision values that programs have always been computed with.
inline constexpr float kDegreesToRadians = std::bit_cast<float>(0x3C8EFA35u);
inline constexpr float kRadiansToDegrees = std::bit_cast<float>(0x42652EE1u);

float cmdSin(float degrees);
float cmdCos(float degrees);
float cmdTan(float degrees);
float cmdASin(float value);
float cmdACos(float value);
float cmdATan(float value);
float cmdATan2(float y, float x);
float cmdSqr(float value);
float cmdFloor(float value);
float cmdCeil(float value);
float cmdExp(float value);
float cmdLog(float value);
float cmdLog10(float value);
