#pragma once
// Timing helper shared by the benchmarks: the mean wall time of one call over `calls` calls.

#include <chrono>

template <class F>
double nanosPerCall(int calls, F&& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / calls;
}
