// The module's pseudo-random generator: the Park–Miller minimal standard generator (multiplier 48271,
// modulus 2^31 - 1) with a 16-bit seed. Rnd and Rand share its one state word.
#pragma once
#include <cstdint>

// The state every run starts from.
inline constexpr int32_t kInitialRandomState = 4660;

// One generator step from `state` (never 0) to the next state, in 32-bit arithmetic.
int32_t nextRandomState(int32_t state);
// The generator value of a state: (low 16 bits + 0.5) / 65536, strictly between 0 and 1.
float randomFraction(int32_t state);
// The state that SeedRnd sets: the low 16 bits of the seed, with 0 made 1.
int32_t seededRandomState(int32_t seed);

// from + r * (to - from), in single precision.
float scaleRandom(float from, float to, float r);
// A whole number between from and to inclusive (in either order) for the generator value r.
int32_t pickRandom(int32_t from, int32_t to, float r);

// The module's state word.
void resetRandomState();
int32_t randomState();

// The commands.
float rnd(float from, float to);
int32_t randCommand(int32_t from, int32_t to);
void seedRnd(int32_t seed);
