// The Park–Miller generator behind Rnd, Rand and SeedRnd.
#include "commands/math/random.h"

#include <algorithm>

namespace {

constexpr int32_t kMultiplier = 48271;
constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
// Schrage's decomposition of the modulus: kModulus = kQuotient * kMultiplier + kRemainder, so that
// state * kMultiplier mod kModulus is computed without a 64-bit product.
constexpr int32_t kQuotient = 44488;
constexpr int32_t kRemainder = 3399;
static_assert(kQuotient * kMultiplier + kRemainder == kModulus);

int32_t state = kInitialRandomState;

// Advances the module's state and returns its generator value.
float step() {
  state = nextRandomState(state);
  return randomFraction(state);
}

}  // namespace

int32_t nextRandomState(int32_t s) {
  int32_t t = (s % kQuotient) * kMultiplier - (s / kQuotient) * kRemainder;
  if (t < 0) t += kModulus;
  return t;
}

float randomFraction(int32_t s) {
  // k * 2^-16 + 2^-17 has at most 17 significant bits: exact in single precision.
  return static_cast<float>(s & 0xFFFF) * (1.0f / 65536.0f) + (1.0f / 131072.0f);
}

int32_t seededRandomState(int32_t seed) {
  int32_t s = seed & 0xFFFF;
  return s == 0 ? 1 : s;
}

float scaleRandom(float from, float to, float r) { return from + r * (to - from); }

int32_t pickRandom(int32_t from, int32_t to, float r) {
  // The range size is taken in 64 bits: hi - lo + 1 can reach 2^32, which 32-bit arithmetic would wrap
  // into a negative size and a result outside the range. For every size that fits 32 bits this is the
  // same computation.
  int64_t lo = std::min(from, to);
  int64_t hi = std::max(from, to);
  int64_t size = hi - lo + 1;
  // The product is rounded to single precision, as the 24-bit x87 setting of running programs does;
  // r * size is exact in double, so this is one rounding. The rounded product stays below size because
  // r <= 1 - 2^-17.
  float scaled = static_cast<float>(static_cast<double>(r) * static_cast<double>(size));
  return static_cast<int32_t>(lo + static_cast<int64_t>(scaled));
}

void resetRandomState() { state = kInitialRandomState; }

int32_t randomState() { return state; }

float rnd(float from, float to) { return scaleRandom(from, to, step()); }

int32_t randCommand(int32_t from, int32_t to) { return pickRandom(from, to, step()); }

void seedRnd(int32_t seed) { state = seededRandomState(seed); }
