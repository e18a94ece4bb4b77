// Drawing a busy screen (50 cards, each with a shadow, an image and two lines of text) at scale 2:
// a full redraw as frames per second against the 60-per-second budget, and a frame in which
// nothing changed as a fraction of a full redraw.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "BusyScreen.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

double secondsPerFrame(ui::Renderer& renderer, ui::Layer& root, bool force, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) renderer.render(root, 0, force);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FullRedraw(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0,
                  true);  // warm the caches (fonts, image rasters, shadows)
  for (auto _ : state) {
    renderer.render(screen.root->layer(), 0, true);
    benchmark::DoNotOptimize(renderer.bitmap().surface());
  }
  double full = secondsPerFrame(renderer, screen.root->layer(), true, 20);
  state.counters["frames_per_second"] = 1 / full;
  state.counters["ratio_to_60fps_budget"] = (1 / full) / 60;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0, true);
  // What a host does each frame: lay out what needs it, draw when anything changed.
  auto frame = [&] {
    screen.root->layoutIfNeeded();
    return renderer.render(screen.root->layer(), 0, false);
  };
  for (auto _ : state) benchmark::DoNotOptimize(frame());
  // The baseline of the ratio: a full redraw of the same screen in the same run.
  double full = secondsPerFrame(renderer, screen.root->layer(), true, 20);
  auto start = std::chrono::steady_clock::now();
  constexpr int kFrames = 20000;
  for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(frame());
  double unchanged =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
  state.counters["unchanged_frame_ns"] = unchanged * 1e9;
  state.counters["unchanged_per_million_of_full_redraw"] = unchanged / full * 1e6;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// One card's background changes: the frame is drawn again in full.
void BM_OneChangeRedraw(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0, true);
  auto& card = *screen.root->subviews()[7];
  bool flip = false;
  for (auto _ : state) {
    card.setBackgroundColor(flip ? ui::Color::white() : ui::Color::white(0.9));
    flip = !flip;
    benchmark::DoNotOptimize(renderer.render(screen.root->layer(), 0, false));
  }
}
BENCHMARK(BM_OneChangeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
