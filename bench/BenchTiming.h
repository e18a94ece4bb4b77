#pragma once
// Timing helpers shared by the benchmarks.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/DrawingCaches.h"

// One call's wall time and the processor time this thread spent in it, in ms. On a shared machine
// the wall time includes the time the thread waited for a processor; the thread's time does not.
struct Took {
  double wallMs = 0, cpuMs = 0;
};
template <class F>
Took timeOnce(F&& body) {
  auto threadNanos = [] {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
  };
  const double cpu0 = threadNanos();
  const auto start = std::chrono::steady_clock::now();
  body();
  const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
  return {wall.count(), (threadNanos() - cpu0) / 1e6};
}

// The mean wall time of one call over `calls` calls.
template <class F>
double nanosPerCall(int calls, F&& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) body();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / calls;
}

inline double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A frame drawn with the drawing caches and with them off (every draw rendered afresh, as before
// the caches), in alternating rounds because the machine is shared; the medians of the rounds as
// counters: frame_ms, uncached_frame_ms, their ratio, and the cached frame against the budget of
// 60 frames a second.
template <class F>
std::map<std::string, double> cachedAgainstUncached(F&& frame, int rounds = 9, int frames = 5) {
  std::vector<double> cached, uncached;
  for (int round = 0; round < rounds; ++round) {
    platform::gfx::setDrawingCachesEnabled(false);
    frame();  // the first frame after the switch still fills the caches' places
    uncached.push_back(nanosPerCall(frames, frame) / 1e6);
    platform::gfx::setDrawingCachesEnabled(true);
    frame();
    cached.push_back(nanosPerCall(frames, frame) / 1e6);
  }
  const double ms = medianOf(cached), uncachedMs = medianOf(uncached);
  return {{"frame_ms", ms},
          {"uncached_frame_ms", uncachedMs},
          {"uncached_to_cached_ratio", uncachedMs / ms},
          {"ratio_to_60fps_budget", (1000.0 / ms) / 60}};
}
