// Trigonometry in degrees and the elementary functions of the math module.
#pragma once
#include <bit>
#include <cstdint>

// pi/180 and 180/pi as the single-precision values that programs have always been computed with.
inline constexpr float kDegreesToRadians = std::bit_cast<float>(0x3C8EFA35u);
inline constexpr float kRadiansToDegrees = std::bit_cast<float>(0x42652EE1u);

float sinCommand(float degrees);
float cosCommand(float degrees);
float tanCommand(float degrees);
float aSin(float value);
float aCos(float value);
float aTan(float value);
float aTan2(float y, float x);
float sqr(float value);
float floorCommand(float value);
float ceilCommand(float value);
float expCommand(float value);
float logCommand(float value);
float log10Command(float value);
