// The timing loop the benchmarks share.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

// Best time of `rounds` rounds of `reps` calls of each function given, per call, in `Unit` (std::nano,
// std::micro). Rounds alternate between the functions, so a busy machine slows every one of them alike.
template <class Unit, size_t N>
std::array<double, N> bestTimes(int rounds, int reps, const std::array<std::function<void()>, N>& fs) {
  using Clock = std::chrono::steady_clock;
  std::array<double, N> best;
  best.fill(1e30);
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < N; ++k) {
      auto t = Clock::now();
      for (int i = 0; i < reps; ++i) fs[k]();
      double perCall = std::chrono::duration<double, Unit>(Clock::now() - t).count() / reps;
      if (perCall < best[k]) best[k] = perCall;
    }
  }
  return best;
}
