// Whole frames of the application's screens at scale 2, drawn in full as the renderer does while
// anything on the screen animates: the alarm screen and the find screen, with the drawing caches
// against every draw rendered afresh, and against the budget of 60 frames a second.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchTiming.h"
#include "bench/LaunchedApp.h"

using namespace sentrova;

namespace {

void drawFrames(benchmark::State& state, TabBarViewModel::ViewType tab) {
  useSimulatedApplication(std::filesystem::temp_directory_path() / "sentrova-screen-draw-bench");
  LaunchedApp app;
  app.tabBar->selectTab(tab);
  app.frame();
  for (auto _ : state) app.frame();
  for (const auto& [name, value] : cachedAgainstUncached([&] { app.frame(); }))
    state.counters[name] = value;
}

void BM_AlarmScreenFrame(benchmark::State& state) {
  drawFrames(state, TabBarViewModel::ViewType::main);
}
BENCHMARK(BM_AlarmScreenFrame)->Unit(benchmark::kMillisecond);

void BM_FindScreenFrame(benchmark::State& state) {
  drawFrames(state, TabBarViewModel::ViewType::find);
}
BENCHMARK(BM_FindScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
